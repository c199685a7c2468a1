// render: the row loops that fill an axis-aligned quad, the frame's hot path. A scalar reference
// and vector paths, one per instruction set (SSE2 and AVX2 on x86-64, NEON on arm64), that must
// give the same bytes; Draw takes the widest the processor runs, chosen once.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/PixelOps.h"
#include "engine/render/PixelPath.h"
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

class QuadKernel {
public:
    // On the path given; Best (or a path this build or processor lacks) is the widest one.
    static void Draw(const QuadSpan& q, PixelPath path = PixelPath::Best);
    // The reference: one pixel at a time.
    static void DrawScalar(const QuadSpan& q);
    // Every path this build holds and this processor runs, Scalar first, Best last.
    static std::vector<PixelPath> Available();
    static PixelPath Best();
    static const char* Name(PixelPath path);
};

}  // namespace engine::render
