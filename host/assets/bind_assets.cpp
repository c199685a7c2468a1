// Script bindings of the asset manager.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"
#include "host/assets/AssetManager.h"

namespace lumen {

namespace {

using engine::lua::LuaStack;
using engine::lua::LuaTypeDesc;

// manager:LoadAsset(path [, type]) and manager:LoadAsset(abname, name, type); the type is a
// class or a type name, as GetComponent takes it.
int LoadAsset(lua_State* L) {
    // The arguments count from the object itself: index 1 is the manager, so the first argument a
    // script writes after the colon is index 2.
    AssetManager* m = LuaStack<AssetManager*>::Check(L, 1);
    // luaL_argerror raises a Lua error and does not come back; the return only gives the compiler
    // a value on this path.
    if (!m) return luaL_argerror(L, 1, "an object is needed here, not nil");
    // The count includes the manager: a path alone gives 2, a path with a type 3, and bundle, name
    // and type 4.
    int n = lua_gettop(L);
    // Answers a reference because std::type_info cannot be copied. When no class was found
    // luaL_argerror leaves the function, so the dereference below is only reached with a class in
    // hand.
    auto typeOf = [L](int i) -> const std::type_info& {
        engine::lua::LuaTypeArg t = LuaStack<engine::lua::LuaTypeArg>::Check(L, i);
        if (!t.cls) luaL_argerror(L, i, "an asset class is needed here");
        return *t.cls->typeInfo;
    };
    engine::Object* asset = nullptr;
    // The number of arguments picks the overload, not their types: three values on the stack are
    // read as path and type, four or more as bundle, name and type. A call without a path also
    // lands in the first branch, where the check of index 2 has to deal with it.
    if (n <= 2)
        asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2));
    else if (n == 3)
        asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2), typeOf(3));
    else
        asset = m->LoadAsset(LuaStack<std::string>::Check(L, 2), LuaStack<std::string>::Check(L, 3), typeOf(4));
    // The asset goes out through the base class pointer, whichever overload found it, and the 1
    // returned below tells Lua that one result is on the stack.
    LuaStack<engine::Object*>::Push(L, asset);
    return 1;
}

}  // namespace

// Each Doc text belongs to the Method or Raw entry just before it, so the two must move together.
// LoadAsset is the one Raw entry, as its overload is chosen at run time from the argument count;
// its described signature covers the path form with the optional type.
void BindAssetManager(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    const LuaTypeDesc str = LuaTypeDesc::Of(LuaTypeDesc::Kind::String);
    b.Class<AssetManager>("AssetManager")
        .Method("LoadAssetBundle", &AssetManager::LoadAssetBundle, V{"abname"})
        .Doc("Opens the bundle by file name (\"ui_login.ab\") with its dependencies, or counts it again.")
        .Method("UnloadAssetBundle", &AssetManager::UnloadAssetBundle, V{"abname"})
        .Doc("Releases one count of the bundle; at 0 it closes and releases its dependencies once.")
        .Method("UnloadAllAssetBundle", &AssetManager::UnloadAllAssetBundle, V{"dispose"})
        .Doc("Closes every open bundle at once; true also destroys the assets loaded from them.")
        .Method("GetAssetBundle", &AssetManager::GetAssetBundle, V{"abname"})
        .Doc("The open bundle without counting it, or LoadAssetBundle's answer when it is closed.")
        .Method("GetAssetBundleName", &AssetManager::GetAssetBundleName, V{"path"})
        .Doc("The bundle file name that holds the asset path; nil when no setting covers it.")
        .Raw("LoadAsset", &LoadAsset, false,
             {str, LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaStack<engine::lua::LuaTypeArg>::Desc())},
             LuaTypeDesc::ClassOf(typeid(engine::Object)), V{"path", "type"})
        .Doc("The asset at the path (or bundle and name), of the class or type name; the bundle stays open.")
        .Method("LoadSprite", &AssetManager::LoadSprite, V{"path"})
        .Doc("The sprite at the asset path; nil when there is none.")
        .Method("LoadTexture", &AssetManager::LoadTexture, V{"path"})
        .Doc("The texture at the asset path; nil when there is none.")
        .Method("LoadText", &AssetManager::LoadText, V{"path"})
        .Doc("The text asset at the asset path; nil when there is none.")
        .Method("LoadMaterial", &AssetManager::LoadMaterial, V{"path"})
        .Doc("The material at the asset path; nil when there is none.")
        .Method("LoadAudioClip", &AssetManager::LoadAudioClip, V{"path"})
        .Doc("The audio clip at the asset path; nil when there is none.")
        .Method("LoadUncachedAsset", &AssetManager::LoadUncachedAsset, V{"path"})
        .Doc("The asset at the path, leaving the open bundles as they were; nil when none.")
        .Method("UnloadAsset", &AssetManager::UnloadAsset, V{"asset"})
        .Doc("Frees the one asset's data from memory; its bundle stays as it is.")
        .Method("UnloadUnusedAssets", &AssetManager::UnloadUnusedAssets)
        .Doc("Starts freeing every loaded asset that nothing references; returns at once.");
}

}  // namespace lumen
