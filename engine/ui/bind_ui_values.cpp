// Script bindings of the UI toolkit's value types.
#include "engine/ui/bind_ui_values.h"

#include <fmt/format.h>

#include "engine/lua/Lua.h"

namespace engine::lua {

void BindUIValues(LuaBinder& b) {
    using ui::RectOffset;
    b.Value<RectOffset>("Engine.RectOffset")
        .Doc("Four whole-number insets (left, right, top, bottom), such as padding.")
        .FieldDoc("left", "The inset from the left edge, in pixels.")
        .FieldDoc("right", "The inset from the right edge, in pixels.")
        .FieldDoc("top", "The inset from the top edge, in pixels.")
        .FieldDoc("bottom", "The inset from the bottom edge, in pixels.")
        .Static("New", [] { return RectOffset{}; })
        .Doc("Makes insets from left, right, top and bottom; all 0 when left out.")
        .Static("New",
                [](int32_t l, int32_t r, int32_t t, int32_t bo) {
                    return RectOffset{l, r, t, bo};
                },
                {"left", "right", "top", "bottom"})
        .ReadOnly("horizontal", [](RectOffset o) { return static_cast<double>(o.horizontal()); })
        .Doc("The sum of the left and right insets.")
        .ReadOnly("vertical", [](RectOffset o) { return static_cast<double>(o.vertical()); })
        .Doc("The sum of the top and bottom insets.")
        .Meta("__eq", [](RectOffset a, RectOffset c) { return a == c; })
        .Doc("True when all four insets are equal.")
        .Meta("__tostring",
              [](RectOffset o) { return fmt::format("RectOffset (l:{} r:{} t:{} b:{})", o.left, o.right, o.top, o.bottom); })
        .Doc("The insets as text, such as RectOffset (l:0 r:0 t:0 b:0).");
}

}  // namespace engine::lua
