#include "engine/lua/LuaStack.h"

#include <string>

namespace engine::lua::detail {

void TypeError(lua_State* L, int index, const char* expected) {
    std::string msg = std::string(expected) + " expected, got " + LuaObjects::DescribeValue(L, index);
    luaL_argerror(L, index, msg.c_str());
    __builtin_unreachable();
}

void RangeError(lua_State* L, int index) {
    luaL_argerror(L, index, "number out of range");
    __builtin_unreachable();
}

bool PushRegistryTable(lua_State* L, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

void RaiseHostError(lua_State* L, const char* what) {
    luaL_error(L, "%s", what);
    __builtin_unreachable();
}

}  // namespace engine::lua::detail
