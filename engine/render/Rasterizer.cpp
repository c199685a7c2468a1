#include "engine/render/Rasterizer.h"

#include "engine/render/PixelSimd.h"
#include "engine/render/RasterizerBands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace engine::render {
namespace {

// 0..1 clamped (not a number: 0), as the conversions below take it.
inline float Unit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Unit(v) * 255.0f + 0.5f); }

struct Rgba {
    float r, g, b, a;
};

// Straight-alpha "over" of one pixel.
inline void Blend(uint8_t* d, Rgba s) {
    if (s.a <= 0.0f) return;
    if (s.a >= 0.999f) {
        d[0] = ToByte(s.r);
        d[1] = ToByte(s.g);
        d[2] = ToByte(s.b);
        d[3] = 255;
        return;
    }
    float da = d[3] / 255.0f;
    float outA = s.a + da * (1 - s.a);
    auto mix = [&](float sc, uint8_t dc) { return (sc * s.a + (dc / 255.0f) * da * (1 - s.a)) / outA; };
    d[0] = ToByte(mix(s.r, d[0]));
    d[1] = ToByte(mix(s.g, d[1]));
    d[2] = ToByte(mix(s.b, d[2]));
    d[3] = ToByte(outA);
}

// Texture lookups clamp at the edges; rows are bottom-up like the frame.
inline Rgba SampleNearest(const TextureView& t, float u, float v) {
    int x = std::clamp(static_cast<int>(std::floor(u * t.width)), 0, t.width - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * t.height)), 0, t.height - 1);
    const uint8_t* p = t.pixels + (static_cast<size_t>(y) * t.width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

inline Rgba SampleBilinear(const TextureView& t, float u, float v) {
    float fx = u * t.width - 0.5f, fy = v * t.height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float ax = fx - x0, ay = fy - y0;
    int w = t.width, h = t.height;
    int xa = std::clamp(x0, 0, w - 1), xb = std::clamp(x0 + 1, 0, w - 1);
    int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
    const uint8_t* px = t.pixels;
    const uint8_t* p00 = px + (static_cast<size_t>(ya) * w + xa) * 4;
    const uint8_t* p10 = px + (static_cast<size_t>(ya) * w + xb) * 4;
    const uint8_t* p01 = px + (static_cast<size_t>(yb) * w + xa) * 4;
    const uint8_t* p11 = px + (static_cast<size_t>(yb) * w + xb) * 4;
    float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay), w01 = (1 - ax) * ay, w11 = ax * ay;
    auto ch = [&](int c) { return (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) / 255.0f; };
    return {ch(0), ch(1), ch(2), ch(3)};
}

inline Rgba Sample(const TextureView& t, float u, float v, bool nearest) {
    if (t.empty()) return {1, 1, 1, 1};
    return nearest ? SampleNearest(t, u, v) : SampleBilinear(t, u, v);
}

// x / 255 for 0 <= x <= 255 * 255, rounded, without a division.
inline int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Blend of 0..255 channels; the frame is nearly always opaque, which keeps this in integers.
inline void BlendInt(uint8_t* d, int r, int g, int b, int a) {
    if (a <= 0) return;
    if (a >= 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    if (d[3] == 255) {
        int ia = 255 - a;
        d[0] = static_cast<uint8_t>(Div255(r * a + d[0] * ia));
        d[1] = static_cast<uint8_t>(Div255(g * a + d[1] * ia));
        d[2] = static_cast<uint8_t>(Div255(b * a + d[2] * ia));
        return;
    }
    Blend(d, {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f});
}

// A pixel bound as an int within [lo, hi]: coordinates from far outside the frame (or not numbers
// at all, which clamp to lo so that the span is empty) never reach an int conversion.
inline int ClampToInt(float v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

inline int ToInt(float v) { return static_cast<int>(Unit(v) * 255.0f + 0.5f); }

struct Tint {
    int r, g, b, a;
};

// One texel over the frame, tinted unless `White`; opaque texels over an opaque frame are stores.
template <bool White>
inline void PutTexel(uint8_t* d, int r, int g, int b, int a, const Tint& t) {
    if (a == 0) return;
    if constexpr (White) {
        if (a == 255) {
            d[0] = static_cast<uint8_t>(r);
            d[1] = static_cast<uint8_t>(g);
            d[2] = static_cast<uint8_t>(b);
            d[3] = 255;
            return;
        }
        BlendInt(d, r, g, b, a);
    } else {
        BlendInt(d, Div255(r * t.r), Div255(g * t.g), Div255(b * t.b), Div255(a * t.a));
    }
}

template <bool White>
void NearestRow(uint8_t* d, const uint8_t* row, const int* tx, int cols, const Tint& t) {
    for (int i = 0; i < cols; ++i, d += 4) {
        const uint8_t* p = row + tx[i] * 4;
        PutTexel<White>(d, p[0], p[1], p[2], p[3], t);
    }
}

// `col` holds each texel's channels already weighted between the two rows (sums of 256).
template <bool White>
void BilinearRow(uint8_t* d, const int32_t* col, const int* tx0, const int* tx1, const int* axs, int cols,
                 const Tint& t) {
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
    Tint tint;
};

// The reference: one pixel at a time. The vector path below must give the same bytes.
void DrawQuadScalar(const QuadSpan& q) {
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

void DrawQuadSimd(const QuadSpan& q) {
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

inline float Edge(Vector2 a, Vector2 b, float px, float py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }

}  // namespace

void Rasterizer::ClearNow(const Color& c, int rowBegin, int rowEnd) {
    auto& all = mTarget.mutablePixels();
    const size_t stride = static_cast<size_t>(mTarget.width()) * 4;
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, mTarget.height());
    if (rowBegin >= rowEnd || stride == 0) return;
    uint8_t* px = all.data() + rowBegin * stride;
    const size_t size = (rowEnd - rowBegin) * stride;
    const uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    std::memcpy(px, v, 4);
    // Doubling copies: a few memcpy calls fill the frame.
    for (size_t filled = 4; filled < size; filled *= 2) std::memcpy(px + filled, px, std::min(filled, size - filled));
}

void Rasterizer::DrawTrianglesNow(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                                  size_t indexCount, TextureView texture, const Rect* clip, int rowBegin,
                                  int rowEnd) {
    int x0 = 0, y0 = std::max(0, rowBegin), x1 = mTarget.width(), y1 = std::min(mTarget.height(), rowEnd);
    if (clip) {
        // Pixels whose centres lie inside the clip rectangle.
        const int fx0 = x0, fx1 = x1, fy0 = y0, fy1 = y1;
        x0 = ClampToInt(std::ceil(clip->xMin() - 0.5f), fx0, fx1);
        y0 = ClampToInt(std::ceil(clip->yMin() - 0.5f), fy0, fy1);
        x1 = ClampToInt(std::ceil(clip->xMax() - 0.5f), fx0, fx1);
        y1 = ClampToInt(std::ceil(clip->yMax() - 0.5f), fy0, fy1);
    }
    if (x0 >= x1 || y0 >= y1) return;
    for (size_t i = 0; i + 2 < indexCount;) {
        // Quads as VertexHelper makes them (a b c, c d a) take the fast path when axis-aligned.
        if (i + 5 < indexCount && indices[i + 3] == indices[i + 2] && indices[i + 5] == indices[i] &&
            indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount &&
            indices[i + 4] < vertexCount) {
            const uint32_t q[4] = {indices[i], indices[i + 1], indices[i + 2], indices[i + 4]};
            if (DrawAxisAlignedQuad(vertices, q, texture, x0, y0, x1, y1)) {
                i += 6;
                continue;
            }
        }
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        i += 3;
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        DrawTriangle(vertices[a], vertices[b], vertices[c], texture, x0, y0, x1, y1);
    }
}

bool Rasterizer::DrawAxisAlignedQuad(const RenderVertex* v, const uint32_t* q, const TextureView& texture, int cx0,
                                     int cy0, int cx1, int cy1) {
    const RenderVertex* p[4] = {&v[q[0]], &v[q[1]], &v[q[2]], &v[q[3]]};
    for (int k = 1; k < 4; ++k)
        if (!(p[k]->color == p[0]->color)) return false;
    float minX = p[0]->position.x, maxX = minX, minY = p[0]->position.y, maxY = minY;
    for (auto* e : p) {
        minX = std::min(minX, e->position.x);
        maxX = std::max(maxX, e->position.x);
        minY = std::min(minY, e->position.y);
        maxY = std::max(maxY, e->position.y);
    }
    // Every corner must sit on a corner of the box, and the UVs must vary along the axes only.
    const RenderVertex *bl = nullptr, *tr = nullptr, *br = nullptr, *tl = nullptr;
    for (auto* e : p) {
        bool left = e->position.x == minX, right = e->position.x == maxX;
        bool bottom = e->position.y == minY, top = e->position.y == maxY;
        if (left && bottom) bl = e;
        else if (right && top) tr = e;
        else if (right && bottom) br = e;
        else if (left && top) tl = e;
        else return false;
    }
    if (!bl || !tr || !br || !tl) return maxX == minX || maxY == minY;  // a flat quad draws nothing
    if (bl->uv.y != br->uv.y || tl->uv.y != tr->uv.y || bl->uv.x != tl->uv.x || br->uv.x != tr->uv.x) return false;
    int x0 = ClampToInt(std::ceil(minX - 0.5f), cx0, cx1);
    int x1 = ClampToInt(std::ceil(maxX - 0.5f), cx0, cx1);
    int y0 = ClampToInt(std::ceil(minY - 0.5f), cy0, cy1);
    int y1 = ClampToInt(std::ceil(maxY - 0.5f), cy0, cy1);
    if (x0 >= x1 || y0 >= y1) return true;
    float w = maxX - minX, h = maxY - minY;
    float du = (br->uv.x - bl->uv.x) / w, dv = (tl->uv.y - bl->uv.y) / h;
    // A texture drawn one texel per pixel (glyphs) is sampled exactly, so text stays sharp.
    bool nearest = false;
    if (!texture.empty())
        nearest = std::fabs(std::fabs(du) * texture.width - 1) < 0.01f &&
                  std::fabs(std::fabs(dv) * texture.height - 1) < 0.01f;
    const Color& c = bl->color;
    QuadSpan span{mTarget.mutablePixels().data(), mTarget.width(), x0, y0, x1, y1, minX, minY, du, dv,
                  bl->uv.x, bl->uv.y, nearest, texture, {ToInt(c.r), ToInt(c.g), ToInt(c.b), ToInt(c.a)}};
    if (span.tint.a == 0) return true;
    if (mScalarReference)
        DrawQuadScalar(span);
    else
        DrawQuadSimd(span);
    return true;
}

void Rasterizer::DrawTriangle(const RenderVertex& A, const RenderVertex& B, const RenderVertex& C,
                              const TextureView& texture, int cx0, int cy0, int cx1, int cy1) {
    Vector2 a = A.position, b = B.position, c = C.position;
    float area = Edge(a, b, c.x, c.y);
    if (!(std::fabs(area) >= 1e-8f) || !std::isfinite(area)) return;  // flat, too big, or not numbers
    // Work with a counter-clockwise triangle.
    const RenderVertex *va = &A, *vb = &B, *vc = &C;
    if (area < 0) {
        std::swap(vb, vc);
        std::swap(b, c);
        area = -area;
    }
    int x0 = ClampToInt(std::floor(std::min({a.x, b.x, c.x})), cx0, cx1);
    int x1 = ClampToInt(std::ceil(std::max({a.x, b.x, c.x})), cx0, cx1);
    int y0 = ClampToInt(std::floor(std::min({a.y, b.y, c.y})), cy0, cy1);
    int y1 = ClampToInt(std::ceil(std::max({a.y, b.y, c.y})), cy0, cy1);
    if (x0 >= x1 || y0 >= y1) return;
    // Shared edges are drawn once: a pixel centre exactly on an edge belongs to the triangle
    // only for top or left edges.
    auto topLeft = [](Vector2 p, Vector2 q) { return (p.y == q.y && q.x < p.x) || q.y < p.y; };
    bool tlA = topLeft(b, c), tlB = topLeft(c, a), tlC = topLeft(a, b);
    uint8_t* px = mTarget.mutablePixels().data();
    int W = mTarget.width();
    float inv = 1.0f / area;
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float pxc = x + 0.5f;
            float w0 = Edge(b, c, pxc, py), w1 = Edge(c, a, pxc, py), w2 = Edge(a, b, pxc, py);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !tlA) || (w1 == 0 && !tlB) || (w2 == 0 && !tlC)) continue;
            float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
            Color col{va->color.r * l0 + vb->color.r * l1 + vc->color.r * l2,
                      va->color.g * l0 + vb->color.g * l1 + vc->color.g * l2,
                      va->color.b * l0 + vb->color.b * l1 + vc->color.b * l2,
                      va->color.a * l0 + vb->color.a * l1 + vc->color.a * l2};
            Rgba s{col.r, col.g, col.b, col.a};
            if (!texture.empty()) {
                float u = va->uv.x * l0 + vb->uv.x * l1 + vc->uv.x * l2;
                float v = va->uv.y * l0 + vb->uv.y * l1 + vc->uv.y * l2;
                Rgba t = Sample(texture, u, v, false);
                s = {t.r * col.r, t.g * col.g, t.b * col.b, t.a * col.a};
            }
            Blend(px + (static_cast<size_t>(y) * W + x) * 4, s);
        }
    }
}

void Rasterizer::DrawLineNow(Vector2 a, Vector2 b, const Color& color, int rowBegin, int rowEnd) {
    float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    if (!(length <= (1 << 24))) return;  // not numbers, or far longer than any frame
    int steps = static_cast<int>(std::ceil(length));
    uint8_t* px = mTarget.mutablePixels().data();
    int W = mTarget.width(), H = mTarget.height();
    for (int i = 0; i <= steps; ++i) {
        float t = steps ? static_cast<float>(i) / steps : 0;
        int x = static_cast<int>(std::floor(a.x + dx * t)), y = static_cast<int>(std::floor(a.y + dy * t));
        if (x < 0 || y < 0 || x >= W || y >= H || y < rowBegin || y >= rowEnd) continue;
        Blend(px + (static_cast<size_t>(y) * W + x) * 4, {color.r, color.g, color.b, color.a});
    }
}

namespace {
enum : uint32_t { CMD_CLEAR = 1, CMD_TRIANGLES = 2, CMD_LINE = 3 };
// Every record is [kind, size] then its parts, each padded to 8 bytes so that they can be read
// in place.
struct CmdHead {
    uint32_t kind;
    uint32_t size;
};
struct TrianglesHead {
    uint64_t vertexCount;
    uint64_t indexCount;
    const uint8_t* pixels;
    uint64_t stamp;
    int32_t width, height;
    uint32_t hasClip, pad;
    float clip[4];
    float minY, maxY;  // of the vertices: a band of rows elsewhere skips the call
};
struct LineHead {
    float a[2], b[2], color[4];
};
constexpr size_t Pad8(size_t n) { return (n + 7) & ~size_t(7); }
}  // namespace

void Rasterizer::SetRecording(bool on) {
    if (!on) Flush();
    mRecording = on;
}

void Rasterizer::BeginFrame() {
    // A frame that was never flushed is dropped: its successor replaces it whole.
    mPending.clear();
    mPendingIsFrame = true;
}

void Rasterizer::Record(uint32_t kind, const void* head, size_t headSize, const void* a, size_t aSize, const void* b,
                        size_t bSize) {
    size_t total = sizeof(CmdHead) + Pad8(headSize) + Pad8(aSize) + Pad8(bSize);
    size_t at = mPending.size();
    mPending.resize(at + total, 0);
    uint8_t* p = mPending.data() + at;
    CmdHead h{kind, static_cast<uint32_t>(total)};
    std::memcpy(p, &h, sizeof h);
    p += sizeof h;
    std::memcpy(p, head, headSize);
    p += Pad8(headSize);
    if (aSize) std::memcpy(p, a, aSize);
    p += Pad8(aSize);
    if (bSize) std::memcpy(p, b, bSize);
}

namespace {
std::atomic<int> gThreadLimit{4};
}

void Rasterizer::SetThreadLimit(int threads) { gThreadLimit.store(std::clamp(threads, 1, 64)); }
int Rasterizer::threadLimit() { return gThreadLimit.load(); }

void Rasterizer::Replay(const std::vector<uint8_t>& list) {
    const int H = mTarget.height();
    // Big frames with enough to draw go in bands of rows: a band's pixels stay in the cache
    // while the whole list draws into it, and bands share out over a few threads.
    constexpr size_t BIG_LIST = 64 * 1024;
    constexpr int MIN_BAND_ROWS = 64, MAX_BANDS = 12;
    const int bands = std::min(MAX_BANDS, H / MIN_BAND_ROWS);
    if (list.size() < BIG_LIST || bands < 2) return ReplayRows(list, 0, H);
    const int hw = static_cast<int>(std::thread::hardware_concurrency());
    const int threads = std::min({threadLimit(), std::max(hw, 1), bands});
    RasterizerBands::Run(bands, threads, [&](int k) { ReplayRows(list, H * k / bands, H * (k + 1) / bands); });
}

void Rasterizer::ReplayRows(const std::vector<uint8_t>& list, int rowBegin, int rowEnd) {
    const uint8_t* p = list.data();
    const uint8_t* end = p + list.size();
    while (p < end) {
        CmdHead h;
        std::memcpy(&h, p, sizeof h);
        const uint8_t* body = p + sizeof h;
        if (h.kind == CMD_CLEAR) {
            Color c;
            std::memcpy(&c, body, sizeof c);
            ClearNow(c, rowBegin, rowEnd);
        } else if (h.kind == CMD_LINE) {
            LineHead l;
            std::memcpy(&l, body, sizeof l);
            DrawLineNow({l.a[0], l.a[1]}, {l.b[0], l.b[1]}, Color{l.color[0], l.color[1], l.color[2], l.color[3]},
                        rowBegin, rowEnd);
        } else if (h.kind == CMD_TRIANGLES) {
            TrianglesHead t;
            std::memcpy(&t, body, sizeof t);
            if (t.maxY < rowBegin - 1 || t.minY > rowEnd + 1) {
                p += h.size;
                continue;
            }
            auto* verts = reinterpret_cast<const RenderVertex*>(body + Pad8(sizeof t));
            auto* idx = reinterpret_cast<const uint32_t*>(body + Pad8(sizeof t) + Pad8(t.vertexCount * sizeof(RenderVertex)));
            Rect clip(t.clip[0], t.clip[1], t.clip[2], t.clip[3]);
            DrawTrianglesNow(verts, t.vertexCount, idx, t.indexCount, TextureView{t.pixels, t.width, t.height, t.stamp},
                             t.hasClip ? &clip : nullptr, rowBegin, rowEnd);
        }
        p += h.size;
    }
}

bool Rasterizer::Flush() {
    if (mPending.empty()) {
        mPendingIsFrame = false;
        return false;
    }
    bool changed = true;
    if (mPendingIsFrame) {
        // A whole frame: drawn only when it differs from the one shown.
        if (mPending == mShown) {
            changed = false;
        } else {
            Replay(mPending);
            mShown.swap(mPending);
        }
    } else {
        // Calls after the frame's own (immediate-mode GUI) draw over it and become part of it.
        Replay(mPending);
        mShown.insert(mShown.end(), mPending.begin(), mPending.end());
    }
    mPending.clear();
    mPendingIsFrame = false;
    if (changed) mTarget.Apply();
    return changed;
}

void Rasterizer::Clear(const Color& color) {
    if (!mRecording) return ClearNow(color);
    Record(CMD_CLEAR, &color, sizeof color, nullptr, 0, nullptr, 0);
}

void Rasterizer::DrawTriangles(const RenderVertex* vertices, size_t vertexCount, const uint32_t* indices,
                               size_t indexCount, TextureView texture, const Rect* clip) {
    if (!mRecording) return DrawTrianglesNow(vertices, vertexCount, indices, indexCount, texture, clip);
    if (indexCount < 3 || vertexCount == 0) return;
    TrianglesHead t{};
    t.vertexCount = vertexCount;
    t.indexCount = indexCount;
    t.pixels = texture.pixels;
    t.stamp = texture.stamp;
    t.width = texture.width;
    t.height = texture.height;
    t.minY = INFINITY;
    t.maxY = -INFINITY;
    for (size_t i = 0; i < vertexCount; ++i) {
        const float y = vertices[i].position.y;
        if (std::isnan(y)) {  // no bounds: every band looks at the call
            t.minY = -INFINITY;
            t.maxY = INFINITY;
            break;
        }
        t.minY = std::min(t.minY, y);
        t.maxY = std::max(t.maxY, y);
    }
    if (clip) {
        t.hasClip = 1;
        t.clip[0] = clip->x;
        t.clip[1] = clip->y;
        t.clip[2] = clip->width;
        t.clip[3] = clip->height;
    }
    Record(CMD_TRIANGLES, &t, sizeof t, vertices, vertexCount * sizeof(RenderVertex), indices,
           indexCount * sizeof(uint32_t));
}

void Rasterizer::DrawLine(Vector2 a, Vector2 b, const Color& color) {
    if (!mRecording) return DrawLineNow(a, b, color);
    LineHead l{{a.x, a.y}, {b.x, b.y}, {color.r, color.g, color.b, color.a}};
    Record(CMD_LINE, &l, sizeof l, nullptr, 0, nullptr, 0);
}

}  // namespace engine::render
