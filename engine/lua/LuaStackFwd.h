// lua: the conversion traits between C++ values and the script stack, declared for headers that
// only name them.
#pragma once

struct lua_State;

namespace engine::lua {

// LuaStack<T> has Push(L, value), Check(L, index) -> T, Is(L, index) -> bool, Desc() -> LuaTypeDesc.
template <class T, class Enable = void>
struct LuaStack;

// Pushes a host value (a result, or an argument of a call into the script); answers how many
// values it pushed.
template <class R>
int PushResult(lua_State* L, R&& r);

}  // namespace engine::lua
