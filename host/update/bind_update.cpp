// Script bindings of the update pipeline's manager and of the image loader that waits on it.
#include "engine/lua/Lua.h"
#include "host/update/GameManager.h"
#include "host/update/PatchAction.h"
#include "host/update/UIImageLoader.h"
#include "host/update/UpdateBindings.h"

namespace engine::lua {

// A patch listener from a script function: the function itself is the listener's identity, so
// removing with the same function finds what was added.
template <>
struct LuaStack<lumen::PatchAction> {
    static lumen::PatchAction Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TFUNCTION) detail::TypeError(L, i, "function");
        const void* key = lua_topointer(L, i);
        auto fn = std::make_shared<LuaFunction>(L, i);
        return lumen::PatchAction(key, [fn] { fn->Call(); });
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TFUNCTION; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Function); }
};

}  // namespace engine::lua

namespace lumen {

namespace {

void BindUpdate(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<GameManager>("GameManager")
        .Base<Manager>()
        .Method("CheckPatch", &GameManager::CheckPatch)
        .Method("AddPatchEvent", &GameManager::AddPatchEvent, V{"name", "action"})
        .Method("RemovePatchEvent", &GameManager::RemovePatchEvent, V{"name", "action"})
        .Method("ExitGame", &GameManager::ExitGame);

    b.Class<UIImageLoader>("UIImageLoader")
        .Base<engine::Behaviour>()
        .Method("SetDirty", &UIImageLoader::SetDirty)
        .Property("source", &UIImageLoader::source, &UIImageLoader::SetSource);
}

}  // namespace

void RegisterUpdateBindings() { engine::lua::LuaBindings::Add("GameManager", &BindUpdate); }

}  // namespace lumen
