#include "engine/lua/LuaStack.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/CallBudget.h"
#include "engine/lua/LuaState.h"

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

void CheckReceiver(lua_State* L) {
    LuaBox* box = LuaBox::At(L, 1);
    // Calling obj.Move(5) with a dot puts 5 where the object belongs, hence the hint about the
    // colon.
    if (!box) {
        std::string msg = "a method needs its object, got " + LuaObjects::DescribeValue(L, 1) + " (call it with ':')";
        luaL_argerror(L, 1, msg.c_str());
    }
    if (box->IsNull()) luaL_error(L, "attempt to use a destroyed %s", box->cls->fullName.c_str());
}

namespace {

size_t RoomOf(void* L) {
    const LuaState* state = LuaState::From(static_cast<lua_State*>(L));
    return state ? state->MemoryRoom() : SIZE_MAX;
}

}  // namespace

int Guarded(lua_State* L, int (*body)(lua_State*)) {
    // The message is copied out of the handler first: the script error unwinds this frame.
    char message[512];
    LuaState::CheckTime(L);
    {
        // What the call builds for the script is held to what the script may still hold.
        CallBudget::Scope budget(&RoomOf, L);
        try {
            return body(L);
        } catch (const std::exception& e) {
            std::snprintf(message, sizeof message, "%s", e.what());
        }
    }
    return luaL_error(L, "%s", message);
}

}  // namespace engine::lua::detail
