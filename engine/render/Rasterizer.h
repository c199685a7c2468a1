// render: draws textured, vertex-coloured triangles with alpha blending into an RGBA frame.
#pragma once
#include <cstdint>

#include "engine/asset/Texture2D.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine::render {

// Pixels a triangle samples: RGBA rows bottom-up. No pixels means plain white.
struct TextureView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    static TextureView Of(const Texture2D* t) {
        return t && t->width() > 0 && t->height() > 0 ? TextureView{t->pixels().data(), t->width(), t->height()}
                                                       : TextureView{};
    }
    bool empty() const { return !pixels; }
};

// A vertex in frame pixels (bottom-left origin, pixel centres at +0.5) with a texture coordinate.
struct RenderVertex {
    Vector2 position;
    Vector2 uv;
    Color color = Color::white();
};

class Rasterizer {
public:
    explicit Rasterizer(Texture2D& target) : mTarget(target) {}
    Texture2D& target() const { return mTarget; }

    void Clear(const Color& color);
    // Triangles by index triples. An empty texture draws the vertex colours alone (a white
    // texture). `clip` in frame pixels limits the pixels drawn; null is the whole frame.
    void DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                       TextureView texture, const Rect* clip = nullptr);
    void DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                       const Texture2D* texture, const Rect* clip = nullptr) {
        DrawTriangles(vertices, vertexCount, indices, indexCount, TextureView::Of(texture), clip);
    }
    // A line of one pixel's width, for debug drawing.
    void DrawLine(Vector2 a, Vector2 b, const Color& color);

private:
    void DrawTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const TextureView& texture,
                      int x0, int y0, int x1, int y1);
    bool DrawAxisAlignedQuad(const RenderVertex* q, const uint32_t* idx, const TextureView& texture, int x0, int y0,
                             int x1, int y1);
    Texture2D& mTarget;
};

}  // namespace engine::render
