// ui: value types of the UI toolkit as script tables. A RectOffset is a table {left, right,
// top, bottom} of whole numbers with the Engine.RectOffset metatable; fields left out read as 0.
#pragma once
#include <array>
#include <cmath>
#include <limits>

#include "engine/lua/LuaStack.h"
#include "engine/ui/RectOffset.h"

namespace engine::lua {

template <>
struct LuaStack<ui::RectOffset> {
    static constexpr std::array<const char*, 4> names{"left", "right", "top", "bottom"};
    static constexpr std::array<int32_t ui::RectOffset::*, 4> members{&ui::RectOffset::left, &ui::RectOffset::right,
                                                                      &ui::RectOffset::top, &ui::RectOffset::bottom};
    static void Push(lua_State* L, const ui::RectOffset& v) {
        lua_createtable(L, 0, 4);
        for (size_t k = 0; k < 4; ++k) {
            lua_pushnumber(L, v.*(members[k]));
            lua_setfield(L, -2, names[k]);
        }
        if (detail::PushRegistryTable(L, LuaTypeKey<ui::RectOffset>())) lua_setmetatable(L, -2);
    }
    // Numbers are cut toward zero like other integer arguments; one outside 32 bits is an error.
    static ui::RectOffset Check(lua_State* L, int i) {
        i = detail::AbsIndex(L, i);
        if (lua_type(L, i) != LUA_TTABLE) detail::TypeError(L, i, "RectOffset");
        ui::RectOffset v;
        for (size_t k = 0; k < 4; ++k) {
            lua_getfield(L, i, names[k]);
            if (lua_type(L, -1) == LUA_TNUMBER) {
                lua_Number n = lua_tonumber(L, -1);
                if (!(n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()))
                    detail::RangeError(L, i);
                v.*(members[k]) = static_cast<int32_t>(n);
            } else if (!lua_isnil(L, -1)) {
                detail::TypeError(L, i, "RectOffset");
            }
            lua_pop(L, 1);
        }
        return v;
    }
    static bool Is(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TTABLE) return false;
        if (!lua_getmetatable(L, i)) return true;
        bool fits = false;
        if (detail::PushRegistryTable(L, LuaTypeKey<ui::RectOffset>())) {
            fits = lua_rawequal(L, -1, -2);
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return fits;
    }
    static LuaTypeDesc Desc() { return LuaTypeDesc::ClassOf(typeid(ui::RectOffset)); }
};

}  // namespace engine::lua
