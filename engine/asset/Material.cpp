/*
 * Builds a material from JSON and answers lookups of its named properties. Colours, numbers and
 * textures live in three separate maps, so one name may exist in each. Textures are held through
 * Ref, not owned.
 */
#include "engine/asset/Material.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/FieldCodec.h"

namespace engine {

Material::Material(std::string name, std::string shader) : Object(std::move(name)), mShader(std::move(shader)) {}

std::unique_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& j, const std::string& source) {
    if (!j.is_object()) throw std::runtime_error(source + ": a material is a JSON object");
    auto m = std::make_unique<Material>(std::move(name), j.value("shader", std::string("UI/Default")));
    LoadContext ctx(source);
    // An absent section gives null and is skipped; one that is present but not an object is an
    // error.
    auto section = [&](const char* key) -> const nlohmann::json* {
        if (!j.contains(key)) return nullptr;
        if (!j[key].is_object()) throw std::runtime_error(source + ": \"" + key + "\" must be an object");
        return &j[key];
    };
    // Errors thrown for a single value do not know the document, so the catch puts the source in
    // front of them.
    try {
        if (auto* colors = section("colors"))
            for (auto& [k, v] : colors->items()) {
                Color c;
                FieldCodec<Color>::Load(c, v, ctx);
                m->mColors[k] = c;
            }
        if (auto* floats = section("floats"))
            for (auto& [k, v] : floats->items()) {
                if (!v.is_number()) throw std::runtime_error("\"" + k + "\" must be a number");
                m->mFloats[k] = v.get<float>();
            }
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    if (auto* textures = section("textures"))
        for (auto& [k, v] : textures->items()) {
            if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
                throw std::runtime_error(source + ": texture \"" + k + "\" must be {\"asset\": key}");
            std::string key = v["asset"].get<std::string>();
            // The cast gives null both when the key resolves to nothing and when it resolves to
            // something other than a texture. The property is stored either way, so its name stays
            // listed.
            auto* tex = dynamic_cast<Texture2D*>(AssetResolvers::Resolve(key));
            // The packer keeps the developer's own path of a reference it rewrote.
            std::string named = v.contains("source") && v["source"].is_string() ? v["source"].get<std::string>() : key;
            if (!tex) Debug::LogWarning(source + ": texture \"" + k + "\" (" + named + ") was not found");
            m->mTextures[k] = tex;
        }
    return m;
}

bool Material::HasProperty(const std::string& name) const {
    // Tells whether the name was set, not whether it has a usable value: a texture property
    // holding null still counts.
    return mColors.count(name) || mFloats.count(name) || mTextures.count(name);
}

Color Material::GetColor(const std::string& name) const {
    auto it = mColors.find(name);
    return it == mColors.end() ? Color::white() : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = mFloats.find(name);
    return it == mFloats.end() ? 0.0f : it->second;
}

Texture2D* Material::GetTexture(const std::string& name) const {
    auto it = mTextures.find(name);
    // Null has two causes here: the name is unknown, or its reference is empty, for example
    // because the texture was destroyed.
    return it == mTextures.end() ? nullptr : it->second.Get();
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : mTextures) out.push_back(k);
    return out;
}

}  // namespace engine
