// Script bindings of the UI toolkit's value types.
#include <fmt/format.h>

#include "engine/lua/Lua.h"
#include "engine/lua/LuaUIValues.h"

namespace engine::lua {

void BindUIValues(LuaBinder& b) {
    using ui::RectOffset;
    // The argument order is left, right, top, bottom, not clockwise. Without arguments New gives
    // RectOffset{}. The two sums are cast to double to reach Lua as ordinary numbers.
    b.Value<RectOffset>("Engine.RectOffset")
        .Static("New", [] { return RectOffset{}; })
        .Static("New", [](int32_t l, int32_t r, int32_t t, int32_t bo) { return RectOffset{l, r, t, bo}; },
                {"left", "right", "top", "bottom"})
        .ReadOnly("horizontal", [](RectOffset o) { return static_cast<double>(o.horizontal()); })
        .ReadOnly("vertical", [](RectOffset o) { return static_cast<double>(o.vertical()); })
        .Meta("__eq", [](RectOffset a, RectOffset c) { return a == c; })
        .Meta("__tostring", [](RectOffset o) {
            // Left 1, right 2, top 3, bottom 4 prints as RectOffset (l:1 r:2 t:3 b:4).
            return fmt::format("RectOffset (l:{} r:{} t:{} b:{})", o.left, o.right, o.top, o.bottom);
        });
}

}  // namespace engine::lua
