/*
 * Holds a script value for C++ by anchoring it in the registry. The entry belongs to a shared slot
 * and is freed once, by Dispose or when the slot's last holder goes; reads push the value, convert
 * it and pop it, and answer nil, zero, empty or false when it is gone.
 */
#include "engine/lua/LuaRef.h"

#include <stdexcept>

#include <lua.hpp>

#include "engine/lua/LuaState.h"

namespace engine::lua {

LuaRef::LuaRef(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return;
    LuaState* state = LuaState::From(L);
    if (!state) throw std::logic_error("a script value of a state the host did not make");
    lua_pushvalue(L, index);
    mSlot = std::make_shared<Slot>();
    mSlot->handle = state->handle();
    // Pops the copy pushed above, so the caller's stack is left as it was.
    mSlot->ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

LuaRef::Slot::~Slot() {
    if (handle && handle->L && ref != LUA_NOREF && ref != LUA_REFNIL) luaL_unref(handle->L, LUA_REGISTRYINDEX, ref);
}

bool LuaRef::IsAlive() const { return mSlot && mSlot->handle->L && mSlot->ref != LUA_NOREF; }

int LuaRef::type() const {
    if (!IsAlive()) return LUA_TNIL;
    lua_State* L = mSlot->handle->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, mSlot->ref);
    int t = lua_type(L, -1);
    lua_pop(L, 1);
    return t;
}

void LuaRef::Push(lua_State* L) const {
    // A registry number means something only in its own state; in another it could fetch an
    // unrelated value.
    if (IsAlive() && mSlot->handle->L && LuaState::From(L) == mSlot->handle->state)
        lua_rawgeti(L, LUA_REGISTRYINDEX, mSlot->ref);
    else
        lua_pushnil(L);
}

void LuaRef::Dispose() {
    if (!mSlot) return;
    if (mSlot->handle->L && mSlot->ref != LUA_NOREF) luaL_unref(mSlot->handle->L, LUA_REGISTRYINDEX, mSlot->ref);
    // Marks the slot for other holders too: they turn dead, and ~Slot does not free a number that
    // may already be in use again.
    mSlot->ref = LUA_NOREF;
    mSlot.reset();
}

double LuaRef::ToNumber() const {
    if (!IsAlive()) return 0;
    lua_State* L = mSlot->handle->L;
    Push(L);
    double n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return n;
}

std::string LuaRef::ToString() const {
    if (!IsAlive()) return "";
    lua_State* L = mSlot->handle->L;
    Push(L);
    size_t len = 0;
    const char* s = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER ? lua_tolstring(L, -1, &len) : nullptr;
    std::string out = s ? std::string(s, len) : std::string();
    lua_pop(L, 1);
    return out;
}

bool LuaRef::ToBoolean() const {
    if (!IsAlive()) return false;
    lua_State* L = mSlot->handle->L;
    Push(L);
    bool b = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return b;
}

lua_State* LuaRef::L() const { return mSlot ? mSlot->handle->L : nullptr; }

}  // namespace engine::lua
