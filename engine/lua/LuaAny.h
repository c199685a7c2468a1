// lua: host values held as std::any, to and from the script stack (notification bodies,
// arguments of calls by name). A type is known once registered; the common ones are from the
// start. From a script: nil is an empty any, booleans bool, numbers double, texts std::string,
// engine objects engine::Object*, anything else a LuaRef.
#pragma once
#include <any>
#include <typeindex>

#include "engine/lua/LuaStack.h"

namespace engine::lua {

class LuaAny {
public:
    using Pusher = void (*)(lua_State*, const std::any&);

    template <class T>
    static void RegisterType() {
        Register(typeid(T), [](lua_State* L, const std::any& v) { LuaStack<T>::Push(L, std::any_cast<const T&>(v)); });
    }
    static void Register(std::type_index type, Pusher pusher);
    // Pushes nil, with an error log line, for a type that is not registered.
    static void Push(lua_State* L, const std::any& value);
    static std::any Get(lua_State* L, int index);
};

}  // namespace engine::lua
