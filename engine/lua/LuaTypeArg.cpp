#include "engine/lua/LuaTypeArg.h"

#include "engine/core/GameObject.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaState.h"

namespace engine::lua {

bool LuaTypeArg::Matches(lua_State* L, const Component* c) const {
    if (!c || c->IsDestroyed()) return false;
    LuaState* state = LuaState::From(L);
    if (cls && state) {
        if (const LuaClassInfo* own = state->binder().Find(typeid(*c))) return own->IsA(cls->type);
    }
    // A component type the scripts have no class for is still found by its registered name.
    return c->TypeName() == name;
}

Component* LuaTypeArg::FindOn(lua_State* L, const GameObject* go) const {
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (Matches(L, c.get())) return c.get();
    return nullptr;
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
        lua_pop(L, 2);
    }
    if (full.empty()) detail::TypeError(L, i, "a class or a type name");
    if (state) {
        arg.cls = state->binder().FindByName(full);
        if (!arg.cls)
            for (const auto& c : state->binder().classes())
                if (c->name == full && c->kind == LuaClassInfo::Kind::Class) {
                    arg.cls = c.get();
                    break;
                }
    }
    arg.name = arg.cls ? arg.cls->name : full.substr(full.rfind('.') == std::string::npos ? 0 : full.rfind('.') + 1);
    return arg;
}

}  // namespace engine::lua
