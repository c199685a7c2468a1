// Script bindings of the asset manager.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"
#include "host/assets/AssetBindings.h"
#include "host/assets/AssetManager.h"

namespace lumen {

namespace {

using engine::lua::LuaStack;
using engine::lua::LuaTypeDesc;

// manager:LoadAsset(path [, type]) and manager:LoadAsset(abname, name, type); the type is a
// class or a type name, as GetComponent takes it.
int LoadAsset(lua_State* L) {
    AssetManager* m = LuaStack<AssetManager*>::Check(L, 1);
    if (!m) return luaL_argerror(L, 1, "an object is needed here, not nil");
    int n = lua_gettop(L);
    auto typeOf = [L](int i) -> const std::type_info& {
        engine::lua::LuaTypeArg t = LuaStack<engine::lua::LuaTypeArg>::Check(L, i);
        if (!t.cls) luaL_argerror(L, i, "an asset class is needed here");
        return *t.cls->typeInfo;
    };
    engine::Object* asset = nullptr;
    if (n <= 2) asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2));
    else if (n == 3) asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2), typeOf(3));
    else asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2), LuaStack<std::string>::Check(L, 3), typeOf(4));
    LuaStack<engine::Object*>::Push(L, asset);
    return 1;
}

void BindAssetManager(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    const LuaTypeDesc str = LuaTypeDesc::Of(LuaTypeDesc::Kind::String);
    b.Class<AssetManager>("AssetManager")
        .Base<Manager>()
        .Method("LoadAssetBundle", &AssetManager::LoadAssetBundle, V{"abname"})
        .Method("UnloadAssetBundle", &AssetManager::UnloadAssetBundle, V{"abname"})
        .Method("UnloadAllAssetBundle", &AssetManager::UnloadAllAssetBundle, V{"dispose"})
        .Method("GetAssetBundle", &AssetManager::GetAssetBundle, V{"abname"})
        .Method("GetAssetBundleName", &AssetManager::GetAssetBundleName, V{"path"})
        .Raw("LoadAsset", &LoadAsset, false,
             {str, LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaStack<engine::lua::LuaTypeArg>::Desc())},
             LuaTypeDesc::ClassOf(typeid(engine::Object)), V{"path", "type"})
        .Method("LoadSprite", &AssetManager::LoadSprite, V{"path"})
        .Method("LoadTexture", &AssetManager::LoadTexture, V{"path"})
        .Method("LoadText", &AssetManager::LoadText, V{"path"})
        .Method("LoadMaterial", &AssetManager::LoadMaterial, V{"path"})
        .Method("LoadAudioClip", &AssetManager::LoadAudioClip, V{"path"})
        .Method("LoadUncachedAsset", &AssetManager::LoadUncachedAsset, V{"path"})
        .Method("UnloadAsset", &AssetManager::UnloadAsset, V{"asset"})
        .Method("UnloadUnusedAssets", &AssetManager::UnloadUnusedAssets);
}

}  // namespace

void RegisterAssetBindings() { engine::lua::LuaBindings::Add("AssetManager", &BindAssetManager); }

}  // namespace lumen
