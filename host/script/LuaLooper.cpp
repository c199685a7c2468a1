#include "host/script/LuaLooper.h"

#include <lua.hpp>

#include "engine/core/Time.h"
#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaState.h"

namespace lumen {

void LuaLooper::SetState(engine::lua::LuaState* state) { mHandle = state ? state->handle() : nullptr; }

void LuaLooper::Update() { Beat("Update", 2, engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void LuaLooper::LateUpdate() { Beat("LateUpdate", 0); }

void LuaLooper::FixedUpdate() { Beat("FixedUpdate", 1, engine::Time::fixedDeltaTime()); }

void LuaLooper::Beat(const char* function, int nargs, float a, float b) {
    if (!HasState()) return;
    engine::lua::LuaCallScope scope(mHandle);
    lua_State* L = mHandle->L;
    int top = lua_gettop(L);
    // A raw read: a script that guards its globals (an __index that raises) must not be
    // able to raise here, outside any protected call.
    lua_pushstring(L, function);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_type(L, -1) == LUA_TFUNCTION) {
        if (nargs > 0) lua_pushnumber(L, a);
        if (nargs > 1) lua_pushnumber(L, b);
        engine::lua::LuaState::ProtectedCall(L, nargs, 0);
    }
    lua_settop(L, top);
}

}  // namespace lumen
