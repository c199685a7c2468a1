// render: the quad kernel's vector path, a pixel group at a time (PixelSimd.h: 4 pixels with
// SSE2 and NEON, 8 with AVX2), with the same integer sums as the scalar reference. Included by
// one source per instruction set (QuadKernelSse2.cpp, QuadKernelAvx2.cpp, QuadKernelNeon.cpp),
// after PixelSimd.h; it defines simd::DrawQuad in that instruction set's namespace.

namespace engine::render::simd {
inline namespace LUMEN_PIXEL_NS {
namespace {

using pixel::PutTexel;
using pixel::Tint;

constexpr int G = kPixels;

inline void StorePixels(uint8_t* d, Bytes v, int n) {
    if (n == G)
        Store(d, v);
    else
        std::memcpy(d, &v, static_cast<size_t>(n) * 4);
}

// A group of texels (RGBA in 16-bit lanes, half a group to a vector) over the frame at `d`, of
// which the first `n` are real; tinted by `tint16` unless `White`.
template <bool White, bool Shortcuts = true>
inline void PutGroup(uint8_t* d, int n, Wide sLo, Wide sHi, Wide tint16, const Tint& t) {
    Wide oLo = sLo, oHi = sHi;
    if constexpr (!White) {
        oLo = Div255(oLo * tint16);
        oHi = Div255(oHi * tint16);
    }
    if constexpr (Shortcuts) {
        const Bytes s8 = Narrow(oLo, oHi);
        if (NoneSet(s8, kAlpha)) return;  // nothing shows
        if (AllSet(s8, kAlpha)) {         // all opaque: plain stores
            StorePixels(d, s8, n);
            return;
        }
    }
    Bytes dv;
    if (n == G) {
        dv = Load<Bytes>(d);
    } else {
        uint8_t buf[4 * G];
        std::memset(buf, 0xff, sizeof buf);
        std::memcpy(buf, d, static_cast<size_t>(n) * 4);
        dv = Load<Bytes>(buf);
    }
    if (AllSet(dv, kAlpha)) {
        StorePixels(d, OverOpaque(oLo, oHi, dv), n);
        return;
    }
    // A frame that is not opaque here: the scalar blend, pixel by pixel.
    uint16_t raw[4 * G];
    std::memcpy(raw, &sLo, sizeof sLo);
    std::memcpy(raw + 2 * G, &sHi, sizeof sHi);
    for (int k = 0; k < n; ++k) PutTexel<White>(d + 4 * k, raw[4 * k], raw[4 * k + 1], raw[4 * k + 2], raw[4 * k + 3], t);
}

// `tx` is padded to a multiple of the group with its last entry; `contiguous` says
// tx[i] = tx[0] + i.
template <bool White>
void NearestRow(uint8_t* d, const uint8_t* row, const int* tx, int cols, bool contiguous, Wide tint16, const Tint& t) {
    for (int i = 0; i < cols; i += G, d += 4 * G) {
        const int n = std::min(G, cols - i);
        Bytes s;
        if (contiguous && n == G) {
            s = Load<Bytes>(row + tx[i] * 4);
        } else {
            uint32_t g[G];
            for (int k = 0; k < G; ++k) std::memcpy(&g[k], row + tx[i + k] * 4, 4);
            s = Load<Bytes>(g);
        }
        if constexpr (White) {
            if (AllSet(s, kAlpha)) {
                StorePixels(d, s, n);
                continue;
            }
            if (NoneSet(s, kAlpha)) continue;
        }
        PutGroup<White>(d, n, WidenLo(s), WidenHi(s), tint16, t);
    }
}

// One row of bilinear texels: `col` holds the row's texels weighted between the two texture rows
// (exact integers as floats), `off` each pixel's left texel (in floats), `w0`/`w1` the horizontal
// weights over 65536, each pixel's in four lanes. Groups blend without the all-clear and
// all-opaque shortcuts, whose branches the soft edges of bilinear alpha make unpredictable.
// Every sum stays below 2^24, so the float arithmetic is exact and the truncation matches the
// scalar path's (sum + 32768) >> 16.
template <bool White>
void BilinearRow(uint8_t* d, const float* col, const int* off, const float* w0, const float* w1, int cols,
                 Wide tint16, const Tint& t) {
    constexpr int P = kFloatPixels;
    const Floats half = Floats{} + 0.5f;
    for (int i = 0; i < cols; i += G, d += 4 * G) {
        Ints p[4];
        for (int k = 0; k < 4; ++k) {
            const int j = i + k * P;
            const int* o = off + j;
            const Floats a = LoadFloats(col + o[0], col + o[P - 1]);
            const Floats b = LoadFloats(col + o[0] + 4, col + o[P - 1] + 4);
            const Floats v = a * Load<Floats>(w0 + 4 * j) + b * Load<Floats>(w1 + 4 * j) + half;
            p[k] = __builtin_convertvector(v, Ints);
        }
        PutGroup<White, false>(d, std::min(G, cols - i), Pack32(p[0], p[1]), Pack32(p[2], p[3]), tint16, t);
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
    const u16x8 wy0 = Splat16(static_cast<uint16_t>(iy)), wy1 = Splat16(static_cast<uint16_t>(ay));
    const u16x8 z{};
    for (; k + 4 <= kEnd; k += 4) {
        const u8x16 a = Load<u8x16>(row0 + (tMin + k) * 4), b = Load<u8x16>(row1 + (tMin + k) * 4);
        const u16x8 lo = WidenLo(a) * wy0 + WidenLo(b) * wy1;
        const u16x8 hi = WidenHi(a) * wy0 + WidenHi(b) * wy1;
        float* c = col + 4 * k;
        Store(c, __builtin_convertvector((i32x4)__builtin_shufflevector(lo, z, 0, 8, 1, 9, 2, 10, 3, 11), f32x4));
        Store(c + 4, __builtin_convertvector((i32x4)__builtin_shufflevector(lo, z, 4, 12, 5, 13, 6, 14, 7, 15), f32x4));
        Store(c + 8, __builtin_convertvector((i32x4)__builtin_shufflevector(hi, z, 0, 8, 1, 9, 2, 10, 3, 11), f32x4));
        Store(c + 12, __builtin_convertvector((i32x4)__builtin_shufflevector(hi, z, 4, 12, 5, 13, 6, 14, 7, 15), f32x4));
    }
    for (; k < kEnd; ++k) ColumnTexel(col + 4 * k, row0 + (tMin + k) * 4, row1 + (tMin + k) * 4, iy, ay);
    for (; k < n; ++k) ColumnTexel(col + 4 * k, row0 + (TW - 1) * 4, row1 + (TW - 1) * 4, iy, ay);
}

// The texture coordinate u at the centres of columns i .. i + 3, in the scalar path's float steps.
inline f32x4 ColumnU(const QuadSpan& q, int i) {
    const i32x4 x = i32x4{0, 1, 2, 3} + (q.x0 + i);
    return Splat(q.u0) + ((__builtin_convertvector(x, f32x4) + 0.5f) - q.minX) * q.du;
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

// Scratch rows kept between quads, one set per drawing thread.
struct Scratch {
    std::vector<int> off;
    std::vector<float> pw0, pw1;
    std::vector<float> w0, w1;
    std::vector<float> column;
};

}  // namespace

// Answers false for the quads it leaves to the scalar reference (opaque solid fills, which are
// plain row fills there already).
bool DrawQuad(const QuadSpan& q) {
    const Tint& tint = q.tint;
    const int cols = q.x1 - q.x0;
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const Wide tint16 = Pixel16<Wide>(tint.r, tint.g, tint.b, tint.a);
    if (q.texture.empty()) {
        if (tint.a == 255) return false;
        for (int y = q.y0; y < q.y1; ++y) {
            uint8_t* d = q.px + (static_cast<size_t>(y) * q.W + q.x0) * 4;
            for (int i = 0; i < cols; i += G, d += 4 * G)
                PutGroup<true>(d, std::min(G, cols - i), tint16, tint16, tint16, tint);
        }
        return true;
    }
    const int TW = q.texture.width, TH = q.texture.height;
    const int padded = (cols + G - 1) / G * G;
    const uint8_t* tp = q.texture.pixels;
    thread_local Scratch s;
    std::vector<int>& tOff = s.off;
    tOff.resize(padded);
    if (q.nearest) {
        for (int i = 0; i < cols; i += 4)
            Store(&tOff[i], ClampInt(FloorInt(ColumnU(q, i) * static_cast<float>(TW)), 0, TW - 1));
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
                NearestRow<true>(d, row, tOff.data(), cols, contiguous, tint16, tint);
            else
                NearestRow<false>(d, row, tOff.data(), cols, contiguous, tint16, tint);
        }
        return true;
    }
    // Each pixel's left texel, clamped to [-1, TW - 1] so that its right neighbour is always the
    // next column entry (entries past the edges repeat the edge texel, as the clamped reads do),
    // and its weights; the padding repeats the last pixel.
    std::vector<float>&w0s = s.pw0, &w1s = s.pw1;
    w0s.resize(padded);
    w1s.resize(padded);
    for (int i = 0; i < cols; i += 4) {
        const f32x4 f = ColumnU(q, i) * static_cast<float>(TW) - 0.5f;
        const i32x4 t = FloorInt(f);
        const i32x4 ax = __builtin_convertvector((f - __builtin_convertvector(t, f32x4)) * 256.0f, i32x4);
        Store(&tOff[i], ClampInt(t, -1, TW - 1));
        Store(&w0s[i], __builtin_convertvector(256 - ax, f32x4) * (1.0f / 65536));
        Store(&w1s[i], __builtin_convertvector(ax, f32x4) * (1.0f / 65536));
    }
    int tMin = TW, tMax = -1;
    for (int i = 0; i < cols; ++i) {
        tMin = std::min(tMin, tOff[i]);
        tMax = std::max(tMax, tOff[i]);
    }
    for (int i = cols; i < padded; ++i) {
        tOff[i] = tOff[cols - 1];
        w0s[i] = w0s[cols - 1];
        w1s[i] = w1s[cols - 1];
    }
    // The weights as the row loop takes them: each pixel's in its four channels' lanes.
    std::vector<float>&tW0 = s.w0, &tW1 = s.w1;
    tW0.resize(static_cast<size_t>(padded) * 4);
    tW1.resize(static_cast<size_t>(padded) * 4);
    for (int j = 0; j < padded; ++j) {
        Store(&tW0[4 * j], Splat(w0s[j]));
        Store(&tW1[4 * j], Splat(w1s[j]));
    }
    for (int i = 0; i < padded; ++i) tOff[i] = (tOff[i] - tMin) * 4;
    const int n = tMax - tMin + 2;
    s.column.resize(static_cast<size_t>(n) * 4);
    for (int y = q.y0; y < q.y1; ++y) {
        float vv = q.v0 + (y + 0.5f - q.minY) * q.dv;
        uint8_t* d = q.px + (static_cast<size_t>(y) * q.W + q.x0) * 4;
        float f = vv * TH - 0.5f;
        int t = static_cast<int>(std::floor(f));
        int ay = static_cast<int>((f - t) * 256);
        int ty0 = std::clamp(t, 0, TH - 1), ty1 = std::clamp(t + 1, 0, TH - 1);
        BuildColumn(s.column.data(), tp + static_cast<size_t>(ty0) * TW * 4, tp + static_cast<size_t>(ty1) * TW * 4,
                    tMin, n, TW, ay);
        if (white)
            BilinearRow<true>(d, s.column.data(), tOff.data(), tW0.data(), tW1.data(), cols, tint16, tint);
        else
            BilinearRow<false>(d, s.column.data(), tOff.data(), tW0.data(), tW1.data(), cols, tint16, tint);
    }
    return true;
}

}  // namespace LUMEN_PIXEL_NS
}  // namespace engine::render::simd
