/*
 * Runs a kept script function as a protected call in steps: Begin, the caller's argument pushes,
 * Finish, then End, which is needed after a failed Finish too.
 */
#include "engine/lua/LuaFunction.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/core/Debug.h"
#include "engine/lua/LuaState.h"

namespace engine::lua {

LuaFunction::LuaFunction(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TFUNCTION) throw std::invalid_argument("a script function is needed here");
    mRef = LuaRef(L, index);
}

// A dead reference is accepted unchecked; Begin then answers null.
LuaFunction::LuaFunction(LuaRef ref) : mRef(std::move(ref)) {
    if (mRef.IsAlive() && mRef.type() != LUA_TFUNCTION) throw std::invalid_argument("a script function is needed here");
}

// `base` is the error handler's index. With 4 values on the stack, the handler is at 5 and the
// function at 6; results start at 6, and End cuts back to 4.
lua_State* LuaFunction::Begin(int& base) {
    if (!IsAlive()) return nullptr;
    lua_State* L = mRef.L();
    LuaState::PushErrorHandler(L);
    base = lua_gettop(L);
    mRef.Push(L);
    return L;
}

bool LuaFunction::Finish(lua_State* L, int base, int nargs, int nresults) {
    if (LuaState::PCall(L, nargs, nresults, base) != 0) {
        LuaState::ReportError(L);
        return false;
    }
    return true;
}

void LuaFunction::End(lua_State* L, int base) { lua_settop(L, base - 1); }

void LuaFunction::ReportResultError(lua_State* L) {
    Debug::LogError(std::string("A script function answered a value the host cannot use: ") +
                    (lua_isstring(L, -1) ? lua_tostring(L, -1) : "?"));
    lua_pop(L, 1);
}

}  // namespace engine::lua
