// render: 128-bit vectors for the rasterizer's row loops. GCC/Clang vector extensions, which
// compile to SSE2 on x86-64 and to NEON on ARM; the two narrowing packs the extensions express
// poorly use the target's own instruction, with a portable form for any other target.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace engine::render::simd {

typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef int32_t i32x4 __attribute__((vector_size(16)));
typedef float f32x4 __attribute__((vector_size(16)));

// Unaligned loads and stores.
template <class V>
inline V Load(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void Store(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

inline u16x8 Splat16(uint16_t x) { return u16x8{x, x, x, x, x, x, x, x}; }
inline f32x4 Splat(float x) { return f32x4{x, x, x, x}; }
// The same RGBA value in both pixels of a 16-bit vector.
inline u16x8 Pixel16(int r, int g, int b, int a) {
    return u16x8{static_cast<uint16_t>(r), static_cast<uint16_t>(g), static_cast<uint16_t>(b), static_cast<uint16_t>(a),
                 static_cast<uint16_t>(r), static_cast<uint16_t>(g), static_cast<uint16_t>(b), static_cast<uint16_t>(a)};
}

// Bytes of pixels 0-1 / 2-3 widened to 16 bits.
inline u16x8 WidenLo(u8x16 v) {
    const u8x16 z{};
    return (u16x8)__builtin_shufflevector(v, z, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline u16x8 WidenHi(u8x16 v) {
    const u8x16 z{};
    return (u16x8)__builtin_shufflevector(v, z, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

// 16-bit lanes of 0..255 back to bytes.
inline u8x16 Narrow(u16x8 lo, u16x8 hi) {
#if defined(__SSE2__)
    return (u8x16)_mm_packus_epi16((__m128i)lo, (__m128i)hi);
#elif defined(__ARM_NEON)
    return (u8x16)vcombine_u8(vmovn_u16((uint16x8_t)lo), vmovn_u16((uint16x8_t)hi));
#else
    return __builtin_shufflevector((u8x16)lo, (u8x16)hi, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
#endif
}

// Two pixels of 32-bit lanes (each 0..255) into one 16-bit vector.
inline u16x8 Pack32(i32x4 a, i32x4 b) {
#if defined(__SSE2__)
    return (u16x8)_mm_packs_epi32((__m128i)a, (__m128i)b);
#elif defined(__ARM_NEON)
    return (u16x8)vcombine_u16(vmovn_u32((uint32x4_t)a), vmovn_u32((uint32x4_t)b));
#else
    return __builtin_shufflevector((u16x8)a, (u16x8)b, 0, 2, 4, 6, 8, 10, 12, 14);
#endif
}

// Each pixel's alpha in all four of its lanes.
inline u16x8 SplatAlpha(u16x8 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }

// x / 255 rounded, for 0 <= x <= 255 * 255: the same sums as the scalar form.
inline u16x8 Div255(u16x8 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// True when every byte selected by `mask` (a per-pixel pattern repeated four times) is set.
inline bool AllSet(u8x16 v, uint32_t mask) {
    uint64_t w[2];
    std::memcpy(w, &v, 16);
    const uint64_t m = static_cast<uint64_t>(mask) << 32 | mask;
    return (w[0] & w[1] & m) == m;
}
inline bool NoneSet(u8x16 v, uint32_t mask) {
    uint64_t w[2];
    std::memcpy(w, &v, 16);
    const uint64_t m = static_cast<uint64_t>(mask) << 32 | mask;
    return ((w[0] | w[1]) & m) == 0;
}

// The byte mask of the alpha channel in one little-endian RGBA pixel.
constexpr uint32_t kAlpha = 0xff000000u;

// Four texels' RGBA bytes (16 bits each, two pixels to a vector) blended over four opaque
// frame pixels: d + (s - d) * a / 255 as the scalar blend rounds it, alpha kept opaque.
inline u8x16 OverOpaque(u16x8 sLo, u16x8 sHi, u8x16 d) {
    const u16x8 aLo = SplatAlpha(sLo), aHi = SplatAlpha(sHi);
    const u16x8 full = Splat16(255);
    u16x8 lo = Div255(sLo * aLo + WidenLo(d) * (full - aLo));
    u16x8 hi = Div255(sHi * aHi + WidenHi(d) * (full - aHi));
    const uint8_t o = 0xff;
    return Narrow(lo, hi) | u8x16{0, 0, 0, o, 0, 0, 0, o, 0, 0, 0, o, 0, 0, 0, o};
}

}  // namespace engine::render::simd
