// lua: a type named by a script, the way component lookups take it: a bound class table
// (Engine.UI.Text) or a type name ("Text", "Engine.UI.Text", "LuaListener").
#pragma once
#include <string>

#include "engine/lua/LuaStack.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::lua {

class LuaBinder;

struct LuaTypeArg {
    const LuaClassInfo* cls = nullptr;  // the bound class, when the name is one
    std::string name;                   // the short name ("Text")

    // Whether the component is of this type or derives from it.
    bool Matches(lua_State* L, const Component* c) const;
    // The first matching component of the object, or null.
    Component* FindOn(lua_State* L, const GameObject* go) const;

    // The bound class a name stands for: the class of that full name, else the first class bound
    // with that short name; null when none. The lookups and the editor stubs both ask here.
    static const LuaClassInfo* Resolve(const LuaBinder& binder, const std::string& name);
    // For the listing: a parameter naming a class derived from `base` (`addable`: one that
    // AddComponent can make), and a result that is the class it names.
    static LuaTypeDesc Arg(std::type_index base, bool addable = false);
    static LuaTypeDesc Chosen(std::type_index base);
};

template <>
struct LuaStack<LuaTypeArg> {
    static LuaTypeArg Check(lua_State* L, int i);
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TTABLE; }
    static LuaTypeDesc Desc() {
        LuaTypeDesc d = LuaTypeDesc::Of(LuaTypeDesc::Kind::Any);
        d.text = "string|table";
        return d;
    }
};

}  // namespace engine::lua
