/*
 * Turns the class a script names, by string or by class table, into a LuaTypeArg and finds
 * components that fit it. Check reads the stack value and has Resolve look it up among the bound
 * classes; Matches and FindOn then test components against the result.
 */
#include "engine/lua/LuaTypeArg.h"

#include "engine/core/GameObject.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaState.h"

namespace engine::lua {

bool LuaTypeArg::Matches(lua_State* L, const Component* c) const {
    if (!c || c->IsDestroyed()) return false;
    LuaState* state = LuaState::From(L);
    if (cls && state) {
        // typeid looks at the object's own type, so asking for a base class also finds components
        // of bound derived classes.
        if (const LuaClassInfo* own = state->binder().Find(typeid(*c))) return own->IsA(cls->type);
    }
    // A component type the scripts have no class for is still found by its registered name.
    return c->TypeName() == name;
}

// The first match in component order wins; a null object gives null.
Component* LuaTypeArg::FindOn(lua_State* L, const GameObject* go) const {
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (Matches(L, c.get())) return c.get();
    return nullptr;
}

const LuaClassInfo* LuaTypeArg::Resolve(const LuaBinder& binder, const std::string& name) {
    // The name as given is tried first; after that the first entry of kind Class with that plain
    // name is taken.
    if (const LuaClassInfo* cls = binder.FindByName(name)) return cls;
    for (const auto& c : binder.classes())
        if (c->name == name && c->kind == LuaClassInfo::Kind::Class) return c.get();
    return nullptr;
}

LuaTypeDesc LuaTypeArg::Arg(std::type_index base, bool addable) {
    LuaTypeDesc d = LuaTypeDesc::Of(LuaTypeDesc::Kind::TypeArg);
    d.type = base;
    d.addable = addable;
    return d;
}

LuaTypeDesc LuaTypeArg::Chosen(std::type_index base) {
    LuaTypeDesc d = LuaTypeDesc::Of(LuaTypeDesc::Kind::Chosen);
    d.type = base;
    return d;
}

LuaTypeArg LuaStack<LuaTypeArg>::Check(lua_State* L, int i) {
    LuaTypeArg arg;
    LuaState* state = LuaState::From(L);
    std::string full;
    if (lua_type(L, i) == LUA_TSTRING) {
        full = lua_tostring(L, i);
    } else if (lua_type(L, i) == LUA_TTABLE && lua_getmetatable(L, i)) {
        lua_getfield(L, -1, "__name");
        if (lua_isstring(L, -1)) full = lua_tostring(L, -1);
        // Pops both the __name value and the metatable.
        lua_pop(L, 2);
    }
    // An empty string ends here too, just like a value of the wrong type.
    if (full.empty()) detail::TypeError(L, i, "a class or a type name");
    if (state) arg.cls = LuaTypeArg::Resolve(state->binder(), full);
    // An unbound "Game.UI.Panel" has its last dot at 7 and is cut to "Panel", the form Matches
    // compares with TypeName; a name without dots is kept whole.
    arg.name = arg.cls ? arg.cls->name : full.substr(full.rfind('.') == std::string::npos ? 0 : full.rfind('.') + 1);
    return arg;
}

}  // namespace engine::lua
