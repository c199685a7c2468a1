// render: the quad both renderers draw on a path of its own: two triangles as VertexHelper makes
// them (a b c, c d a), of one colour, whose corners sit on an axis-aligned box and whose texture
// coordinates vary along the axes only. The CPU rasterizer fills such a quad row by row, and
// samples its texture exactly when it is drawn one texel per pixel (glyphs stay sharp); the GPU
// backend must find the same quads to sample them alike.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/RenderVertex.h"

namespace engine::render {

struct AxisAlignedQuad {
    // Null corners: the four vertices lie on a line or a point and the quad covers no pixel.
    const RenderVertex *bl = nullptr, *br = nullptr, *tl = nullptr, *tr = nullptr;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool flat() const { return !bl; }
    // Texture coordinate steps per frame pixel along x and y.
    float du() const { return (br->uv.x - bl->uv.x) / (maxX - minX); }
    float dv() const { return (tl->uv.y - bl->uv.y) / (maxY - minY); }

    // The quad that the six indices at `idx` make of `vertices` (`count` of them), or false when
    // they make none (other triangles, an index out of range, colours or coordinates that vary
    // across it).
    static bool Find(const RenderVertex* vertices, size_t count, const uint32_t* idx, AxisAlignedQuad& out) {
        if (idx[3] != idx[2] || idx[5] != idx[0]) return false;
        const uint32_t q[4] = {idx[0], idx[1], idx[2], idx[4]};
        for (uint32_t k : q)
            if (k >= count) return false;
        const RenderVertex* p[4] = {&vertices[q[0]], &vertices[q[1]], &vertices[q[2]], &vertices[q[3]]};
        for (int k = 1; k < 4; ++k)
            if (!(p[k]->color == p[0]->color)) return false;
        AxisAlignedQuad a;
        a.minX = a.maxX = p[0]->position.x;
        a.minY = a.maxY = p[0]->position.y;
        for (auto* e : p) {
            a.minX = std::min(a.minX, e->position.x);
            a.maxX = std::max(a.maxX, e->position.x);
            a.minY = std::min(a.minY, e->position.y);
            a.maxY = std::max(a.maxY, e->position.y);
        }
        // Every corner must sit on a corner of the box.
        for (auto* e : p) {
            const bool left = e->position.x == a.minX, right = e->position.x == a.maxX;
            const bool bottom = e->position.y == a.minY, top = e->position.y == a.maxY;
            if (left && bottom)
                a.bl = e;
            else if (right && top)
                a.tr = e;
            else if (right && bottom)
                a.br = e;
            else if (left && top)
                a.tl = e;
            else
                return false;
        }
        if (!a.bl || !a.tr || !a.br || !a.tl) {
            if (a.maxX != a.minX && a.maxY != a.minY) return false;  // two vertices on one corner
            out = AxisAlignedQuad{};
            out.minX = a.minX, out.minY = a.minY, out.maxX = a.maxX, out.maxY = a.maxY;
            return true;
        }
        if (a.bl->uv.y != a.br->uv.y || a.tl->uv.y != a.tr->uv.y || a.bl->uv.x != a.tl->uv.x || a.br->uv.x != a.tr->uv.x)
            return false;
        out = a;
        return true;
    }

    // True when the quad draws `texture` one texel per frame pixel, where both renderers sample
    // it exactly instead of blending neighbours.
    bool OneTexelPerPixel(const TextureView& texture) const {
        if (texture.empty() || flat()) return false;
        return std::fabs(std::fabs(du()) * texture.width - 1) < 0.01f &&
               std::fabs(std::fabs(dv()) * texture.height - 1) < 0.01f;
    }
};

}  // namespace engine::render
