// A bare LuaJIT state with the sproto modules preloaded, for tests that speak the scripts' API.
#pragma once
#include <functional>
#include <string>

#include <lua.hpp>

#include "engine/sproto/LuaSproto.h"

namespace sprototest {

// hex(bytes) gives "01 0A ..."; unhex does the reverse and ignores blanks.
inline const char* LUA_HELPERS = R"lua(
    function hex(s) return (s:gsub(".", function(c) return string.format("%02X ", c:byte()) end):gsub(" $", "")) end
    function unhex(h) return (h:gsub("%s", ""):gsub("..", function(x) return string.char(tonumber(x, 16)) end)) end
    function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
    function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end
)lua";

// Runs the chunk after `setup` (which may set globals); "" when it ran, else its error.
inline std::string RunLua(const std::string& script, const std::function<void(lua_State*)>& setup = {}) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    engine::sproto::PreloadSproto(L);
    std::string error;
    if (luaL_dostring(L, LUA_HELPERS) != 0) error = lua_tostring(L, -1);
    if (error.empty() && setup) setup(L);
    if (error.empty() && (luaL_loadbuffer(L, script.data(), script.size(), "=test") || lua_pcall(L, 0, 0, 0)))
        error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(an error that is no text)";
    lua_close(L);
    return error;
}

inline void SetString(lua_State* L, const char* name, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
    lua_setglobal(L, name);
}

}  // namespace sprototest
