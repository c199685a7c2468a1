// Script bindings of the asset types and the bundle container under the module Engine.
#include "engine/asset/AssetBundle.h"
#include "engine/asset/AudioClip.h"
#include "engine/asset/Font.h"
#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"

namespace engine::lua {

namespace {

// bundle:LoadAsset(name [, type]): the type is a class or a type name, as GetComponent takes it.
int LoadAsset(lua_State* L) {
    // Stack slots follow the Lua colon call: bundle:LoadAsset("a") puts the bundle at 1, the name
    // at 2 and an optional type at 3.
    AssetBundle* bundle = LuaStack<AssetBundle*>::Check(L, 1);
    // A null bundle can come back from Check, and the load below goes through that pointer.
    // luaL_argerror does not return to its caller; the return only closes the path for the
    // compiler.
    if (!bundle) return luaL_argerror(L, 1, "an object is needed here, not nil");
    std::string name = LuaStack<std::string>::Check(L, 2);
    Object* asset = nullptr;
    // A missing third argument and an explicit nil take the same path, so bundle:LoadAsset("a")
    // and bundle:LoadAsset("a", nil) both use the load without a type.
    if (lua_isnoneornil(L, 3)) {
        asset = bundle->LoadAsset(name);
    } else {
        LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 3);
        // The typed load dereferences cls, so a type argument that carries no class has to stop
        // here.
        if (!type.cls) return luaL_argerror(L, 3, "an asset class is needed here");
        asset = bundle->LoadAsset(name, *type.cls->typeInfo);
    }
    // Both branches end in this one push, so the script gets one result, described as
    // Engine.Object in the binding below.
    LuaStack<Object*>::Push(L, asset);
    return 1;
}

}  // namespace

// Needs BindCore to have run, because the classes here name Object as their base. The V lists give
// the script-side argument names in call order, without the object itself; a method that takes no
// arguments has none.
void BindAssets(LuaBinder& b) {
    using V = std::vector<std::string>;
    b.Class<Texture2D>("Engine.Texture2D")
        .Base<Object>()
        .ReadOnly("width", &Texture2D::width)
        .ReadOnly("height", &Texture2D::height)
        .Method("GetPixel", &Texture2D::GetPixel, V{"x", "y"})
        .Method("SetPixel", &Texture2D::SetPixel, V{"x", "y", "color"})
        .Method("Apply", &Texture2D::Apply);

    // rect and border go through lambdas whose deduced return type drops any reference, so what
    // reaches the binder is a value and not a reference into the sprite.
    b.Class<Sprite>("Engine.Sprite")
        .Base<Object>()
        .ReadOnly("texture", &Sprite::texture)
        .ReadOnly("rect", [](const Sprite& s) { return s.rect(); })
        .ReadOnly("pivot", &Sprite::pivot)
        .ReadOnly("border", [](const Sprite& s) { return s.border(); })
        .ReadOnly("pixelsPerUnit", &Sprite::pixelsPerUnit);

    // Adds no members of its own: a script can hold a font, hand it on and use what Engine.Object
    // offers, such as name.
    b.Class<Font>("Engine.Font").Base<Object>();

    // SetColor exists in C++ as (color) and as (name, color), so a plain member pointer would be
    // ambiguous. The lambdas pick one form each: the color property uses the first, the SetColor
    // method the second.
    b.Class<Material>("Engine.Material")
        .Base<Object>()
        .Property("shader", [](const Material& m) { return m.shader(); }, [](Material& m, std::string s) { m.SetShader(std::move(s)); })
        .Property("color", &Material::color, [](Material& m, Color c) { m.SetColor(c); })
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Method("HasProperty", &Material::HasProperty, V{"name"})
        .Method("GetColor", [](const Material& m, const std::string& n) { return m.GetColor(n); }, V{"name"})
        .Method("SetColor", [](Material& m, const std::string& n, Color c) { m.SetColor(n, c); }, V{"name", "color"})
        .Method("GetFloat", &Material::GetFloat, V{"name"})
        .Method("SetFloat", &Material::SetFloat, V{"name", "value"})
        .Method("GetTexture", &Material::GetTexture, V{"name"})
        .Method("SetTexture", &Material::SetTexture, V{"name", "texture"});

    b.Class<AudioClip>("Engine.AudioClip")
        .Base<Object>()
        .ReadOnly("length", &AudioClip::length)
        .ReadOnly("frequency", &AudioClip::frequency)
        .ReadOnly("channels", &AudioClip::channels);

    // LoadAsset is bound raw because its third argument decides which C++ overload runs. Its
    // descriptors are written by hand and must match what the function reads: a string at slot 2,
    // an optional type at slot 3, an Object as the result. The bundle at slot 1 is not listed.
    b.Class<AssetBundle>("Engine.AssetBundle")
        .Base<Object>()
        .Static("LoadFromFile", &AssetBundle::LoadFromFile, V{"path"})
        .Raw("LoadAsset", &LoadAsset, false,
             {LuaTypeDesc::Of(LuaTypeDesc::Kind::String),
              LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaStack<LuaTypeArg>::Desc())},
             LuaTypeDesc::ClassOf(typeid(Object)), V{"name", "type"})
        .Method("Contains", &AssetBundle::Contains, V{"name"})
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("Unload", &AssetBundle::Unload, V{"unloadAllLoadedObjects"});
}

}  // namespace engine::lua
