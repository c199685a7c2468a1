// lua: host objects in and out of the script state. An engine object always comes back to the
// script as the same userdata while it lives (so it can key a table and compare equal), typed
// as the most derived bound class of its actual type.
#pragma once
#include <memory>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/lua/LuaBox.h"

struct lua_State;

namespace engine::lua {

class LuaObjects {
public:
    // Pushes nil for a null or destroyed object, and nil with an error log line when neither its
    // type nor `staticType` is bound.
    static void PushObject(lua_State* L, Object* object, std::type_index staticType);
    // A pointer to a non-engine object. `mostDerived`/`dynamicType` name the object as its own
    // type (they equal the static ones for types without virtual functions); `owner`, when set,
    // makes the script share the object's ownership.
    static void PushPointer(lua_State* L, void* mostDerived, std::type_index dynamicType, void* asStatic,
                            std::type_index staticType, std::shared_ptr<void> owner);

    // The box at `index` holding a `type` (or a class derived from it); null for nil. Raises a
    // script error for any other value, and for a destroyed engine object.
    static LuaBox* CheckBox(lua_State* L, int index, std::type_index type);
    // True for nil and for a box of `type` or a derived class (destroyed or not).
    static bool IsBox(lua_State* L, int index, std::type_index type);
    // The script name of a bound type, or its C++ name.
    static std::string NameOf(lua_State* L, std::type_index type);
    // What the value at `index` is, in the words of an error message ("Engine.GameObject", "nil").
    static std::string DescribeValue(lua_State* L, int index);

    // Metamethods every class's instances share.
    static int BoxGc(lua_State* L);
    static int BoxEq(lua_State* L);
    static int BoxToString(lua_State* L);
    // IsNull(o): nil, a destroyed engine object or an empty pointer.
    static int IsNullFunction(lua_State* L);
};

}  // namespace engine::lua
