/*
 * Turns image, font and .sprite files into engine objects, with a loader registered for each file
 * extension. A .sprite file is JSON that names its texture by resource path, so its loader calls
 * back into Resources::Load before it can build the sprite. Problems found there are thrown as
 * exceptions rather than answered as null.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/asset/Font.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Resources.h"
#include "engine/render/AssetRefs.h"
#include "engine/render/FrameRenderer.h"

namespace engine::render {
namespace {

// A sprite description: {"texture": "UI/panel", "rect": [x, y, w, h], "pivot": [x, y],
// "border": [left, bottom, right, top], "pixelsPerUnit": 100}; only "texture" is required. The
// sprite keeps a reference to the texture, which the resource cache holds.
std::unique_ptr<Object> LoadSpriteFile(const std::string& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Malformed JSON makes parse throw the library's own exception type, not the runtime_error
    // thrown by the checks around it.
    auto j = nlohmann::json::parse(ss.str());
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string())
        throw std::runtime_error(file + ": a sprite needs \"texture\": \"resource path\"");
    auto* tex = AssetRefs::AsTexture(Resources::Load(j["texture"].get<std::string>()));
    if (!tex) throw std::runtime_error(file + ": texture \"" + j["texture"].get<std::string>() + "\" not found");
    // Without a "rect" the sprite covers the whole texture: one of 64 by 32 pixels gives {0, 0,
    // 64, 32}.
    Rect rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // A fraction of the rect's size, not pixels, so this default is its centre.
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border{};
    if (j.contains("rect")) {
        auto f = ReadFloats(j["rect"], 4, "[x, y, width, height]");
        rect = {f[0], f[1], f[2], f[3]};
    }
    if (j.contains("pivot")) {
        auto f = ReadFloats(j["pivot"], 2, "[x, y]");
        pivot = {f[0], f[1]};
    }
    if (j.contains("border")) {
        auto f = ReadFloats(j["border"], 4, "[left, bottom, right, top]");
        border = {f[0], f[1], f[2], f[3]};
    }
    auto sprite = std::make_unique<Sprite>(tex, rect, pivot, border, name);
    // A value that is not a number is passed over without an error, leaving the scale the sprite
    // was constructed with.
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number())
        sprite->SetPixelsPerUnit(j["pixelsPerUnit"].get<float>());
    return sprite;
}

}  // namespace

void RegisterResourceLoaders() {
    auto image = [](const std::string& file, const std::string& name) -> std::unique_ptr<Object> {
        return LoadedTexture::FromFile(file, name);
    };
    for (const char* ext : {".png", ".jpg", ".jpeg"}) Resources::RegisterLoader(ext, image);
    Resources::RegisterLoader(".sprite", LoadSpriteFile);
    auto font = [](const std::string& file, const std::string& name) -> std::unique_ptr<Object> {
        // LoadFile is not given the resource name, so it is set afterwards.
        auto f = Font::LoadFile(file);
        f->SetName(name);
        return f;
    };
    for (const char* ext : {".ttf", ".otf"}) Resources::RegisterLoader(ext, font);
    AssetRefs::RegisterViews();
}

}  // namespace engine::render
