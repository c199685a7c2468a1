#include "engine/render/QuadKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The vector paths, each in the namespace of its instruction set (QuadKernelVector.inl). They
// answer false for a quad they leave to the reference.
namespace engine::render::simd {
#if defined(__x86_64__) || defined(__i386__)
namespace sse2 {
bool DrawQuad(const QuadSpan& q);
}
namespace avx2 {
bool DrawQuad(const QuadSpan& q);
}
#elif defined(__ARM_NEON)
namespace neon {
bool DrawQuad(const QuadSpan& q);
}
#else
namespace generic {
bool DrawQuad(const QuadSpan& q);
}
#endif
}  // namespace engine::render::simd

namespace engine::render {
namespace {

using pixel::BlendInt;
using pixel::PutTexel;
using pixel::Tint;

template <bool White>
void NearestRow(uint8_t* d, const uint8_t* row, const int* tx, int cols, const Tint& t) {
    for (int i = 0; i < cols; ++i, d += 4) {
        const uint8_t* p = row + tx[i] * 4;
        PutTexel<White>(d, p[0], p[1], p[2], p[3], t);
    }
}

// `col` holds each texel's channels already weighted between the two rows (sums of 256).
template <bool White>
void BilinearRow(uint8_t* d, const int32_t* col, const int* tx0, const int* tx1, const int* axs, int cols, const Tint& t) {
    for (int i = 0; i < cols; ++i, d += 4) {
        const int32_t* a0 = col + tx0[i] * 4;
        const int32_t* a1 = col + tx1[i] * 4;
        const int ax = axs[i], ix = 256 - ax;
        int a = (a0[3] * ix + a1[3] * ax + 32768) >> 16;
        if (a == 0) continue;
        int r = (a0[0] * ix + a1[0] * ax + 32768) >> 16;
        int g = (a0[1] * ix + a1[1] * ax + 32768) >> 16;
        int b = (a0[2] * ix + a1[2] * ax + 32768) >> 16;
        PutTexel<White>(d, r, g, b, a, t);
    }
}

}  // namespace

// The reference: one pixel at a time. The vector path below must give the same bytes.
void QuadKernel::DrawScalar(const QuadSpan& q) {
    const int cr = q.tint.r, cg = q.tint.g, cb = q.tint.b, ca = q.tint.a;
    uint8_t* px = q.px;
    const int W = q.W;
    const int x0 = q.x0, y0 = q.y0, x1 = q.x1, y1 = q.y1;
    const float minX = q.minX, minY = q.minY, du = q.du, dv = q.dv;
    const bool nearest = q.nearest;
    const TextureView& texture = q.texture;
    if (texture.empty()) {
        if (ca == 255) {
            // Opaque colour: rows are plain fills.
            const uint8_t pixel[4] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), 255};
            uint32_t packed;
            std::memcpy(&packed, pixel, 4);
            for (int y = y0; y < y1; ++y) {
                uint32_t* d = reinterpret_cast<uint32_t*>(px + (static_cast<size_t>(y) * W + x0) * 4);
                std::fill(d, d + (x1 - x0), packed);
            }
            return;
        }
        for (int y = y0; y < y1; ++y) {
            uint8_t* d = px + (static_cast<size_t>(y) * W + x0) * 4;
            for (int x = x0; x < x1; ++x, d += 4) BlendInt(d, cr, cg, cb, ca);
        }
        return;
    }
    // Texel positions per column and per row, in 1/256 texels, worked out once for the quad.
    const int TW = texture.width, TH = texture.height;
    const int cols = x1 - x0;
    // Scratch rows kept between quads, one set per drawing thread.
    thread_local std::vector<int> mTx0, mTx1, mAx;
    thread_local std::vector<int32_t> mColumn;
    mTx0.resize(cols);
    mTx1.resize(cols);
    mAx.resize(cols);
    int txMin = TW, txMax = 0;
    for (int i = 0; i < cols; ++i) {
        float uu = q.u0 + (x0 + i + 0.5f - minX) * du;
        if (nearest) {
            int tx = std::clamp(static_cast<int>(std::floor(uu * TW)), 0, TW - 1);
            mTx0[i] = mTx1[i] = tx;
            mAx[i] = 0;
        } else {
            float f = uu * TW - 0.5f;
            int t = static_cast<int>(std::floor(f));
            mAx[i] = static_cast<int>((f - t) * 256);
            mTx0[i] = std::clamp(t, 0, TW - 1);
            mTx1[i] = std::clamp(t + 1, 0, TW - 1);
        }
        txMin = std::min(txMin, mTx0[i]);
        txMax = std::max(txMax, mTx1[i]);
    }
    // Columns are read relative to the first texel the quad uses.
    for (int i = 0; i < cols; ++i) {
        mTx0[i] -= txMin;
        mTx1[i] -= txMin;
    }
    const int span = txMax - txMin + 1;
    mColumn.resize(static_cast<size_t>(span) * 4);
    const uint8_t* tp = texture.pixels;
    const bool white = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const Tint tint{cr, cg, cb, ca};
    for (int y = y0; y < y1; ++y) {
        float vv = q.v0 + (y + 0.5f - minY) * dv;
        uint8_t* d = px + (static_cast<size_t>(y) * W + x0) * 4;
        if (nearest) {
            int ty = std::clamp(static_cast<int>(std::floor(vv * TH)), 0, TH - 1);
            const uint8_t* row = tp + (static_cast<size_t>(ty) * TW + txMin) * 4;
            if (white)
                NearestRow<true>(d, row, mTx0.data(), cols, tint);
            else
                NearestRow<false>(d, row, mTx0.data(), cols, tint);
            continue;
        }
        float f = vv * TH - 0.5f;
        int t = static_cast<int>(std::floor(f));
        int ay = static_cast<int>((f - t) * 256);
        int ty0 = std::clamp(t, 0, TH - 1), ty1 = std::clamp(t + 1, 0, TH - 1);
        const uint8_t* row0 = tp + (static_cast<size_t>(ty0) * TW + txMin) * 4;
        const uint8_t* row1 = tp + (static_cast<size_t>(ty1) * TW + txMin) * 4;
        // The vertical half of the bilinear weights, once per texel of the row: the same sum as
        // the four-weight form, so the result is exact.
        int32_t* col = mColumn.data();
        const int iy = 256 - ay;
        for (int k = 0; k < span * 4; ++k) col[k] = row0[k] * iy + row1[k] * ay;
        if (white)
            BilinearRow<true>(d, col, mTx0.data(), mTx1.data(), mAx.data(), cols, tint);
        else
            BilinearRow<false>(d, col, mTx0.data(), mTx1.data(), mAx.data(), cols, tint);
    }
}

namespace {

using VectorDraw = bool (*)(const QuadSpan&);

// This build's vector path of each instruction set; null where it has none.
VectorDraw VectorPath(PixelPath path) {
    switch (path) {
#if defined(__x86_64__) || defined(__i386__)
        case PixelPath::Sse2: return simd::sse2::DrawQuad;
        case PixelPath::Avx2: return __builtin_cpu_supports("avx2") ? simd::avx2::DrawQuad : nullptr;
#elif defined(__ARM_NEON)
        case PixelPath::Neon: return simd::neon::DrawQuad;
#else
        case PixelPath::Generic: return simd::generic::DrawQuad;
#endif
        default: return nullptr;
    }
}

PixelPath FindBest() {
    for (PixelPath p : {PixelPath::Avx2, PixelPath::Sse2, PixelPath::Neon, PixelPath::Generic})
        if (VectorPath(p)) return p;
    return PixelPath::Scalar;
}

}  // namespace

PixelPath QuadKernel::Best() {
    static const PixelPath best = FindBest();
    return best;
}

std::vector<PixelPath> QuadKernel::Available() {
    std::vector<PixelPath> paths{PixelPath::Scalar};
    for (PixelPath p : {PixelPath::Generic, PixelPath::Neon, PixelPath::Sse2, PixelPath::Avx2})
        if (VectorPath(p)) paths.push_back(p);
    return paths;
}

const char* QuadKernel::Name(PixelPath path) {
    switch (path) {
        case PixelPath::Best: return Name(Best());
        case PixelPath::Scalar: return "scalar";
        case PixelPath::Sse2: return "sse2";
        case PixelPath::Avx2: return "avx2";
        case PixelPath::Neon: return "neon";
        case PixelPath::Generic: return "generic";
    }
    return "?";
}

void QuadKernel::Draw(const QuadSpan& q, PixelPath path) {
    static const VectorDraw best = VectorPath(Best());
    VectorDraw draw = path == PixelPath::Best ? best : path == PixelPath::Scalar ? nullptr : VectorPath(path);
    if (path != PixelPath::Scalar && !draw) draw = best;
    if (!draw || !draw(q)) DrawScalar(q);
}

}  // namespace engine::render
