// Script bindings of the asset types and the bundle container under the module Engine.
#include "engine/asset/AssetBundle.h"
#include "engine/asset/AudioClip.h"
#include "engine/asset/Font.h"
#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"

namespace engine::lua {

namespace {

// bundle:LoadAsset(name [, type]): the type is a class or a type name, as GetComponent takes it.
int LoadAsset(lua_State* L) {
    AssetBundle* bundle = LuaStack<AssetBundle*>::Check(L, 1);
    // A nil in place of the bundle can come through Check as a null pointer, so it is stopped
    // before the call below. luaL_argerror raises a Lua error and does not come back; the return
    // only ends the path for the compiler.
    if (!bundle) return luaL_argerror(L, 1, "an object is needed here, not nil");
    std::string name = LuaStack<std::string>::Check(L, 2);
    Object* asset = nullptr;
    // An explicit nil counts the same as a missing argument, so bundle:LoadAsset("a", nil) loads
    // by name alone.
    if (lua_isnoneornil(L, 3)) {
        asset = bundle->LoadAsset(name);
    } else {
        LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 3);
        if (!type.cls) return luaL_argerror(L, 3, "an asset class is needed here");
        // The type goes to the bundle together with the name, so the choice between assets is made
        // there and not by a cast on the result here.
        asset = bundle->LoadAsset(name, *type.cls->typeInfo);
    }
    // Both branches end here with a plain Object pointer, still null when nothing was found; the
    // caller gets that as one result, not as an error.
    LuaStack<Object*>::Push(L, asset);
    return 1;
}

}  // namespace

// Registers each asset class with the binder in one chain. A Doc call describes whatever was added
// just before it, the class or a member, so a new member must go in together with its own Doc, not
// between an existing pair. The names in V follow the order of the script arguments, without the
// object itself.
void BindAssets(LuaBinder& b) {
    using V = LuaParamNames;
    // Reading and writing treat the edges differently: in an image 4 pixels wide, GetPixel at x =
    // 9 gives the colour at x = 3, while SetPixel there changes nothing. Changed pixels are not
    // shown until Apply, so a script can set many and call it once.
    b.Class<Texture2D>("Engine.Texture2D")
        .Doc("An RGBA image whose pixels can be read and written.")
        .Base<Object>()
        .ReadOnly("width", &Texture2D::width)
        .Doc("The width in pixels.")
        .ReadOnly("height", &Texture2D::height)
        .Doc("The height in pixels.")
        .Method("GetPixel", &Texture2D::GetPixel, V{"x", "y"})
        .Doc("The colour at x, y (0, 0 is the bottom left); coordinates are clamped to the image.")
        .Method("SetPixel", &Texture2D::SetPixel, V{"x", "y", "color"})
        .Doc("Sets the colour at x, y (0, 0 is bottom left); ignored outside the image; Apply shows it.")
        .Method("Apply", &Texture2D::Apply)
        .Doc("Makes pixel changes visible to the renderer.");

    // Everything here is read-only to scripts. The lambdas for rect and border return by value, so
    // the binder receives a copy and not a reference into the sprite.
    b.Class<Sprite>("Engine.Sprite")
        .Doc("A rectangle of a texture with a pivot and a border for sliced drawing.")
        .Base<Object>()
        .ReadOnly("texture", &Sprite::texture)
        .Doc("The texture the sprite is cut from.")
        .ReadOnly("rect", [](const Sprite& s) { return s.rect(); })
        .Doc("The sprite's rectangle in texture pixels, from the bottom left.")
        .ReadOnly("pivot", &Sprite::pivot)
        .Doc("The pivot as a fraction of the sprite's size; (0.5, 0.5) is the centre.")
        .ReadOnly("border", [](const Sprite& s) { return s.border(); })
        .Doc("The slicing border in pixels: x left, y bottom, z right, w top.")
        .ReadOnly("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Doc("How many texture pixels make one scene unit (100 by default).");

    // Adds no members of its own: a script can hold a font and pass it on, with only what Object
    // offers.
    b.Class<Font>("Engine.Font").Doc("A TrueType or OpenType font for Text labels.").Base<Object>();

    // SetColor is overloaded, with and without a property name, so a bare member pointer would be
    // ambiguous; the lambdas pick one form each. The color property uses the form without a name,
    // the SetColor method the one with it. The shader setter takes its string by value and moves
    // it into the material.
    b.Class<Material>("Engine.Material")
        .Doc("A shader name with named colour, number and texture properties.")
        .Base<Object>()
        .Property(
            "shader", [](const Material& m) { return m.shader(); },
            [](Material& m, std::string s) { m.SetShader(std::move(s)); })
        .Doc("The name of the shader; UI/Default by default.")
        .Property("color", &Material::color, [](Material& m, Color c) { m.SetColor(c); })
        .Doc("The main colour, the _Color property; white when unset.")
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Doc("The main texture, the _MainTex property; nil when unset.")
        .Method("HasProperty", &Material::HasProperty, V{"name"})
        .Doc("True when the material has a colour, number or texture of that name.")
        .Method(
            "GetColor", [](const Material& m, const std::string& n) { return m.GetColor(n); }, V{"name"})
        .Doc("The colour property of that name; white when there is none.")
        .Method(
            "SetColor", [](Material& m, const std::string& n, Color c) { m.SetColor(n, c); }, V{"name", "color"})
        .Doc("Sets the colour property of that name, adding it when missing.")
        .Method("GetFloat", &Material::GetFloat, V{"name"})
        .Doc("The number property of that name; 0 when there is none.")
        .Method("SetFloat", &Material::SetFloat, V{"name", "value"})
        .Doc("Sets the number property of that name, adding it when missing.")
        .Method("GetTexture", &Material::GetTexture, V{"name"})
        .Doc("The texture property of that name; nil when there is none.")
        .Method("SetTexture", &Material::SetTexture, V{"name", "texture"})
        .Doc("Sets the texture property of that name, adding it when missing.");

    // Zero stands for unknown in all three values, so a script that divides by length or frequency
    // has to test for it first.
    b.Class<AudioClip>("Engine.AudioClip")
        .Doc("A sound, WAV or Ogg Vorbis, kept as its encoded bytes.")
        .Base<Object>()
        .ReadOnly("length", &AudioClip::length)
        .Doc("The length in seconds; 0 when the file's header does not tell.")
        .ReadOnly("frequency", &AudioClip::frequency)
        .Doc("The sample rate in hertz; 0 when unknown.")
        .ReadOnly("channels", &AudioClip::channels)
        .Doc("The number of audio channels (1 mono, 2 stereo); 0 when unknown.");

    // LoadAsset is bound raw because its second argument may be left out and may be a class or a
    // type name. A raw function carries no C++ signature, so its argument and result types are
    // spelled out by hand here and must be kept in step with the function above. The result is
    // declared as Object, since the class of the asset depends on what the bundle holds under that
    // name.
    b.Class<AssetBundle>("Engine.AssetBundle")
        .Doc("An open bundle file (.ab) of named assets.")
        .Base<Object>()
        .Static("LoadFromFile", &AssetBundle::LoadFromFile, V{"path"})
        .Doc("Opens a bundle file; nil and a warning when it is missing or not a valid bundle.")
        .Raw("LoadAsset", &LoadAsset, false,
             {LuaTypeDesc::Of(LuaTypeDesc::Kind::String),
              LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaStack<LuaTypeArg>::Desc())},
             LuaTypeDesc::ClassOf(typeid(Object)), V{"name", "type"})
        .Doc("The asset of that name (letter case ignored) and optional type, or nil when none.")
        .Method("Contains", &AssetBundle::Contains, V{"name"})
        .Doc("True when the bundle has an asset of that name, letter case ignored.")
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Doc("The names of the bundle's assets, each once, in listed order.")
        .Method("Unload", &AssetBundle::Unload, V{"unloadAllLoadedObjects"})
        .Doc("Closes the bundle; true also destroys the assets loaded from it.");
}

}  // namespace engine::lua
