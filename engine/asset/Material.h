// asset: a material: a shader name with named colour, number and texture properties. "_Color"
// and "_MainTex" are the main colour and texture that UI drawing reads.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/Texture2D.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(std::string name = "", std::string shader = "UI/Default");
    // {"shader": "...", "colors": {"_Color": [r,g,b,a] or "#RRGGBB"}, "floats": {"_Cutoff": 0.5},
    //  "textures": {"_MainTex": {"asset": "bundle:ui_common.ab/frame"}}}. Texture references go
    // through the asset resolvers; one that resolves to nothing is left empty with a warning.
    // Throws std::runtime_error naming `source` on a malformed description.
    static std::unique_ptr<Material> FromJson(std::string name, const nlohmann::json& j, const std::string& source);

    const std::string& shader() const { return mShader; }
    void SetShader(std::string shader) { mShader = std::move(shader); }

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture2D* t) { SetTexture("_MainTex", t); }

    bool HasProperty(const std::string& name) const;
    // Missing colours read white, missing numbers 0, missing textures null.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c) { mColors[name] = c; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { mFloats[name] = v; }
    Texture2D* GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture2D* t) { mTextures[name] = t; }
    std::vector<std::string> GetTexturePropertyNames() const;

private:
    std::string mShader;
    std::map<std::string, Color> mColors;
    std::map<std::string, float> mFloats;
    std::map<std::string, Ref<Texture2D>> mTextures;
};

}  // namespace engine
