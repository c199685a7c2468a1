// render: the row loops that fill an axis-aligned quad, the frame's hot path. A scalar reference
// and a vector path that must give the same bytes.
#pragma once
#include <cstdint>

#include "engine/render/PixelOps.h"
#include "engine/render/Rasterizer.h"

namespace engine::render {

// The part of an axis-aligned quad inside the clip: frame pixels [x0, x1) x [y0, y1), the texture
// coordinate of the box's bottom-left corner and its steps per pixel, and the vertex colour.
struct QuadSpan {
    uint8_t* px;
    int W;
    int x0, y0, x1, y1;
    float minX, minY, du, dv;
    float u0, v0;
    bool nearest;
    TextureView texture;
    pixel::Tint tint;
};

// The reference: one pixel at a time.
void DrawQuadScalar(const QuadSpan& q);
// Four pixels at a time, the same integer sums as the reference.
void DrawQuadVector(const QuadSpan& q);

}  // namespace engine::render
