#include "engine/render/PixelSimd.h"
#include "engine/render/QuadKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::render {
namespace {

using pixel::PutTexel;
using pixel::Tint;

// ---- The vector path: four pixels at a time, the same integer sums as the scalar path.

using simd::f32x4;
using simd::i32x4;
using simd::u16x8;
using simd::u8x16;

inline void StorePixels(uint8_t* d, u8x16 v, int n) {
    if (n == 4)
        simd::Store(d, v);
    else
        std::memcpy(d, &v, static_cast<size_t>(n) * 4);
}

// Four texels (RGBA in 16-bit lanes, two pixels to a vector) over the frame at `d`, of which the
// first `n` are real; tinted by `tint16` unless `White`.
template <bool White, bool Shortcuts = true>
inline void PutGroup(uint8_t* d, int n, u16x8 sLo, u16x8 sHi, u16x8 tint16, const Tint& t) {
    u16x8 oLo = sLo, oHi = sHi;
    if constexpr (!White) {
        oLo = simd::Div255(oLo * tint16);
        oHi = simd::Div255(oHi * tint16);
    }
    if constexpr (Shortcuts) {
        const u8x16 s8 = simd::Narrow(oLo, oHi);
        if (simd::NoneSet(s8, simd::kAlpha)) return;  // nothing shows
        if (simd::AllSet(s8, simd::kAlpha)) {         // all opaque: plain stores
            StorePixels(d, s8, n);
            return;
        }
    }
    u8x16 dv;
    if (n == 4) {
        dv = simd::Load<u8x16>(d);
    } else {
        uint8_t buf[16];
        std::memset(buf, 0xff, sizeof buf);
        std::memcpy(buf, d, static_cast<size_t>(n) * 4);
        dv = simd::Load<u8x16>(buf);
    }
    if (simd::AllSet(dv, simd::kAlpha)) {
        StorePixels(d, simd::OverOpaque(oLo, oHi, dv), n);
        return;
    }
    // A frame that is not opaque here: the scalar blend, pixel by pixel.
    uint16_t raw[16];
    std::memcpy(raw, &sLo, 16);
    std::memcpy(raw + 8, &sHi, 16);
    for (int k = 0; k < n; ++k) PutTexel<White>(d + 4 * k, raw[4 * k], raw[4 * k + 1], raw[4 * k + 2], raw[4 * k + 3], t);
}

// `tx` is padded to a multiple of four with its last entry; `contiguous` says tx[i] = tx[0] + i.
template <bool White>
void NearestRowSimd(uint8_t* d, const uint8_t* row, const int* tx, int cols, bool contiguous, u16x8 tint16,
                    const Tint& t) {
    for (int i = 0; i < cols; i += 4, d += 16) {
        const int n = std::min(4, cols - i);
        u8x16 s;
        if (contiguous && n == 4) {
            s = simd::Load<u8x16>(row + tx[i] * 4);
        } else {
            uint32_t g[4];
            for (int k = 0; k < 4; ++k) std::memcpy(&g[k], row + tx[i + k] * 4, 4);
            s = simd::Load<u8x16>(g);
        }
        if constexpr (White) {
            if (simd::AllSet(s, simd::kAlpha)) {
                StorePixels(d, s, n);
                continue;
            }
            if (simd::NoneSet(s, simd::kAlpha)) continue;
        }
        PutGroup<White>(d, n, simd::WidenLo(s), simd::WidenHi(s), tint16, t);
    }
}

// One row of bilinear texels: `col` holds the row's texels weighted between the two texture rows
// (exact integers as floats), `off` each pixel's left texel (in floats), `w0`/`w1` the horizontal
// weights over 65536. Groups blend without the all-clear and all-opaque shortcuts, whose
// branches the soft edges of bilinear alpha make unpredictable. Every sum stays below 2^24, so the float arithmetic is exact and the
// truncation matches the scalar path's (sum + 32768) >> 16.
template <bool White>
void BilinearRowSimd(uint8_t* d, const float* col, const int* off, const f32x4* w0, const f32x4* w1, int cols,
                     u16x8 tint16, const Tint& t) {
    const f32x4 half = simd::Splat(0.5f);
    for (int i = 0; i < cols; i += 4, d += 16) {
        i32x4 p[4];
        for (int k = 0; k < 4; ++k) {
            const float* a = col + off[i + k];
            f32x4 v = simd::Load<f32x4>(a) * w0[i + k] + simd::Load<f32x4>(a + 4) * w1[i + k] + half;
            p[k] = __builtin_convertvector(v, i32x4);
        }
        PutGroup<White, false>(d, std::min(4, cols - i), simd::Pack32(p[0], p[1]), simd::Pack32(p[2], p[3]), tint16, t);
    }
}

inline void ColumnTexel(float* c, const uint8_t* a, const uint8_t* b, int iy, int ay) {
    for (int k = 0; k < 4; ++k) c[k] = static_cast<float>(a[k] * iy + b[k] * ay);
}

// col[k] = texel clamp(tMin + k) of the two rows weighted iy : ay, for k < n.
void BuildColumn(float* col, const uint8_t* row0, const uint8_t* row1, int tMin, int n, int TW, int ay) {
    const int iy = 256 - ay;
    int k = 0;
    for (; k < n && tMin + k < 0; ++k) ColumnTexel(col + 4 * k, row0, row1, iy, ay);
    const int kEnd = std::min(n, TW - tMin);
    const u16x8 wy0 = simd::Splat16(static_cast<uint16_t>(iy)), wy1 = simd::Splat16(static_cast<uint16_t>(ay));
    const u16x8 z{};
    for (; k + 4 <= kEnd; k += 4) {
        const u8x16 a = simd::Load<u8x16>(row0 + (tMin + k) * 4), b = simd::Load<u8x16>(row1 + (tMin + k) * 4);
        const u16x8 lo = simd::WidenLo(a) * wy0 + simd::WidenLo(b) * wy1;
        const u16x8 hi = simd::WidenHi(a) * wy0 + simd::WidenHi(b) * wy1;
        float* c = col + 4 * k;
        simd::Store(c, __builtin_convertvector((i32x4)__builtin_shufflevector(lo, z, 0, 8, 1, 9, 2, 10, 3, 11), f32x4));
        simd::Store(c + 4, __builtin_convertvector((i32x4)__builtin_shufflevector(lo, z, 4, 12, 5, 13, 6, 14, 7, 15), f32x4));
        simd::Store(c + 8, __builtin_convertvector((i32x4)__builtin_shufflevector(hi, z, 0, 8, 1, 9, 2, 10, 3, 11), f32x4));
        simd::Store(c + 12, __builtin_convertvector((i32x4)__builtin_shufflevector(hi, z, 4, 12, 5, 13, 6, 14, 7, 15), f32x4));
    }
    for (; k < kEnd; ++k) ColumnTexel(col + 4 * k, row0 + (tMin + k) * 4, row1 + (tMin + k) * 4, iy, ay);
    for (; k < n; ++k) ColumnTexel(col + 4 * k, row0 + (TW - 1) * 4, row1 + (TW - 1) * 4, iy, ay);
}

// The texture coordinate u at the centres of columns i .. i + 3, in the scalar path's float steps.
inline f32x4 ColumnU(const QuadSpan& q, int i) {
    const i32x4 x = i32x4{0, 1, 2, 3} + (q.x0 + i);
    return simd::Splat(q.u0) + ((__builtin_convertvector(x, f32x4) + 0.5f) - q.minX) * q.du;
}

// floor(), as int, for values well inside the int range.
inline i32x4 FloorInt(f32x4 f) {
    i32x4 t = __builtin_convertvector(f, i32x4);
    return t + (__builtin_convertvector(t, f32x4) > f);  // truncated up: one less (true is -1)
}

inline i32x4 ClampInt(i32x4 v, int lo, int hi) {
    const i32x4 l = i32x4{} + lo, h = i32x4{} + hi;
    i32x4 m = v < l;
    v = (m & l) | (~m & v);
    m = v > h;
    return (m & h) | (~m & v);
}

}  // namespace

void DrawQuadVector(const QuadSpan& q) {
    const Tint& tint = q.tint;
    const int cols = q.x1 - q.x0;
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (q.texture.empty()) {
        if (tint.a == 255) return DrawQuadScalar(q);  // plain fills already
        const u16x8 s = simd::Pixel16(tint.r, tint.g, tint.b, tint.a);
        for (int y = q.y0; y < q.y1; ++y) {
            uint8_t* d = q.px + (static_cast<size_t>(y) * q.W + q.x0) * 4;
            for (int i = 0; i < cols; i += 4, d += 16) PutGroup<true>(d, std::min(4, cols - i), s, s, s, tint);
        }
        return;
    }
    const int TW = q.texture.width, TH = q.texture.height;
    const int padded = (cols + 3) & ~3;
    const u16x8 tint16 = simd::Pixel16(tint.r, tint.g, tint.b, tint.a);
    const uint8_t* tp = q.texture.pixels;
    // Scratch rows kept between quads, one set per drawing thread.
    thread_local std::vector<int> tOff;
    thread_local std::vector<f32x4> tW0, tW1;
    thread_local std::vector<float> tColumn;
    tOff.resize(padded);
    if (q.nearest) {
        for (int i = 0; i < cols; i += 4)
            simd::Store(&tOff[i], ClampInt(FloorInt(ColumnU(q, i) * static_cast<float>(TW)), 0, TW - 1));
        int txMin = TW;
        for (int i = 0; i < cols; ++i) txMin = std::min(txMin, tOff[i]);
        for (int i = cols; i < padded; ++i) tOff[i] = tOff[cols - 1];
        bool contiguous = true;
        for (int i = 0; i < padded; ++i) {
            tOff[i] -= txMin;
            contiguous = contiguous && (i >= cols || tOff[i] == tOff[0] + i);
        }
        for (int y = q.y0; y < q.y1; ++y) {
            float vv = q.v0 + (y + 0.5f - q.minY) * q.dv;
            uint8_t* d = q.px + (static_cast<size_t>(y) * q.W + q.x0) * 4;
            int ty = std::clamp(static_cast<int>(std::floor(vv * TH)), 0, TH - 1);
            const uint8_t* row = tp + (static_cast<size_t>(ty) * TW + txMin) * 4;
            if (white)
                NearestRowSimd<true>(d, row, tOff.data(), cols, contiguous, tint16, tint);
            else
                NearestRowSimd<false>(d, row, tOff.data(), cols, contiguous, tint16, tint);
        }
        return;
    }
    // Each pixel's left texel, clamped to [-1, TW - 1] so that its right neighbour is always the
    // next column entry (entries past the edges repeat the edge texel, as the clamped reads do).
    tW0.resize(padded);
    tW1.resize(padded);
    for (int i = 0; i < cols; i += 4) {
        const f32x4 f = ColumnU(q, i) * static_cast<float>(TW) - 0.5f;
        const i32x4 t = FloorInt(f);
        const i32x4 ax = __builtin_convertvector((f - __builtin_convertvector(t, f32x4)) * 256.0f, i32x4);
        simd::Store(&tOff[i], ClampInt(t, -1, TW - 1));
        const f32x4 w0 = __builtin_convertvector(256 - ax, f32x4) * (1.0f / 65536);
        const f32x4 w1 = __builtin_convertvector(ax, f32x4) * (1.0f / 65536);
        for (int k = 0; k < 4; ++k) {
            tW0[i + k] = simd::Splat(w0[k]);
            tW1[i + k] = simd::Splat(w1[k]);
        }
    }
    int tMin = TW, tMax = -1;
    for (int i = 0; i < cols; ++i) {
        tMin = std::min(tMin, tOff[i]);
        tMax = std::max(tMax, tOff[i]);
    }
    for (int i = cols; i < padded; ++i) {
        tOff[i] = tOff[cols - 1];
        tW0[i] = tW0[cols - 1];
        tW1[i] = tW1[cols - 1];
    }
    for (int i = 0; i < padded; ++i) tOff[i] = (tOff[i] - tMin) * 4;
    const int n = tMax - tMin + 2;
    tColumn.resize(static_cast<size_t>(n) * 4);
    for (int y = q.y0; y < q.y1; ++y) {
        float vv = q.v0 + (y + 0.5f - q.minY) * q.dv;
        uint8_t* d = q.px + (static_cast<size_t>(y) * q.W + q.x0) * 4;
        float f = vv * TH - 0.5f;
        int t = static_cast<int>(std::floor(f));
        int ay = static_cast<int>((f - t) * 256);
        int ty0 = std::clamp(t, 0, TH - 1), ty1 = std::clamp(t + 1, 0, TH - 1);
        BuildColumn(tColumn.data(), tp + static_cast<size_t>(ty0) * TW * 4, tp + static_cast<size_t>(ty1) * TW * 4, tMin,
                    n, TW, ay);
        if (white)
            BilinearRowSimd<true>(d, tColumn.data(), tOff.data(), tW0.data(), tW1.data(), cols, tint16, tint);
        else
            BilinearRowSimd<false>(d, tColumn.data(), tOff.data(), tW0.data(), tW1.data(), cols, tint16, tint);
    }
}

}  // namespace engine::render
