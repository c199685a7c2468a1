// render: what a draw call is made of: vertices in frame pixels and the pixels they sample.
#pragma once
#include <cstdint>

#include "engine/asset/Texture2D.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine::render {

// Pixels a triangle samples: RGBA rows bottom-up. No pixels means plain white.
// `stamp` names the pixels' content (the texture's identity and version): a recording frame
// renderer takes equal stamps for equal pixels.
struct TextureView {
    // Set in the stamps of glyph atlases and of nothing else (a GPU backend packs atlases together).
    static constexpr uint64_t GLYPHS = uint64_t{1} << 63;
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    uint64_t stamp = 0;
    static TextureView Of(const Texture2D* t) {
        return t && t->width() > 0 && t->height() > 0
                   ? TextureView{t->pixels().data(), t->width(), t->height(),
                                 ((static_cast<uint64_t>(t->GetInstanceID().index) << 40) ^
                                  (static_cast<uint64_t>(t->GetInstanceID().generation) << 20) ^ t->version()) &
                                     ~GLYPHS}
                   : TextureView{};
    }
    bool empty() const { return !pixels; }
    bool glyphs() const { return (stamp & GLYPHS) != 0; }
};

// A vertex in frame pixels (bottom-left origin, pixel centres at +0.5) with a texture coordinate.
struct RenderVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

}  // namespace engine::render
