// render: vectors for the rasterizer's row loops. GCC/Clang vector extensions, with the packs
// and widenings the extensions express poorly written in the target's own instructions.
//
// A pixel group is the pixels one vector of bytes holds: 4 with SSE2 and NEON (128 bits), 8 with
// AVX2 (256 bits). A source that defines LUMEN_PIXEL_AVX2 (under `#pragma GCC target("avx2")`,
// see QuadKernelAvx2.cpp) gets the AVX2 width; others get their target's. Each width's functions
// live in an inline namespace of their own, so kernels built for several instruction sets in one
// program never share an inline function's code.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(LUMEN_PIXEL_AVX2)
#include <immintrin.h>
#define LUMEN_PIXEL_NS avx2
#elif defined(__SSE2__)
#include <emmintrin.h>
#define LUMEN_PIXEL_NS sse2
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#define LUMEN_PIXEL_NS neon
#else
#define LUMEN_PIXEL_NS generic
#endif

namespace engine::render::simd {
inline namespace LUMEN_PIXEL_NS {

typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef int32_t i32x4 __attribute__((vector_size(16)));
typedef float f32x4 __attribute__((vector_size(16)));

#if defined(LUMEN_PIXEL_AVX2)
constexpr int kPixels = 8;
typedef uint8_t Bytes __attribute__((vector_size(32)));   // a group's pixels
typedef uint16_t Wide __attribute__((vector_size(32)));   // half a group, 16 bits a channel
typedef uint32_t Words __attribute__((vector_size(32)));  // a group, one lane a pixel
typedef float Floats __attribute__((vector_size(32)));    // a quarter group, a float a channel
typedef int32_t Ints __attribute__((vector_size(32)));
#else
constexpr int kPixels = 4;
typedef u8x16 Bytes;
typedef u16x8 Wide;
typedef uint32_t Words __attribute__((vector_size(16)));
typedef f32x4 Floats;
typedef i32x4 Ints;
#endif
// Pixels in one Floats vector.
constexpr int kFloatPixels = kPixels / 4;

// The name of the instruction set these functions are built for.
#if defined(LUMEN_PIXEL_AVX2)
constexpr const char* kName = "avx2";
#elif defined(__SSE2__)
constexpr const char* kName = "sse2";
#elif defined(__ARM_NEON)
constexpr const char* kName = "neon";
#else
constexpr const char* kName = "generic";
#endif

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

inline u16x8 Splat16(uint16_t x) { return u16x8{} + x; }
inline Wide SplatWide(uint16_t x) { return Wide{} + x; }
inline f32x4 Splat(float x) { return f32x4{x, x, x, x}; }
// The same RGBA value in every pixel of a 16-bit vector.
template <class V = u16x8>
inline V Pixel16(int r, int g, int b, int a) {
    uint16_t lanes[sizeof(V) / 2];
    for (size_t i = 0; i < sizeof lanes / sizeof lanes[0]; i += 4) {
        lanes[i] = static_cast<uint16_t>(r);
        lanes[i + 1] = static_cast<uint16_t>(g);
        lanes[i + 2] = static_cast<uint16_t>(b);
        lanes[i + 3] = static_cast<uint16_t>(a);
    }
    return Load<V>(lanes);
}

// ---- 128 bits: the column and coordinate set-up, the same on every width.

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

// ---- A group's width.

#if defined(LUMEN_PIXEL_AVX2)
// Pixels 0-3 / 4-7 widened to 16 bits.
inline Wide WidenLo(Bytes v) { return (Wide)_mm256_cvtepu8_epi16(_mm256_castsi256_si128((__m256i)v)); }
inline Wide WidenHi(Bytes v) { return (Wide)_mm256_cvtepu8_epi16(_mm256_extracti128_si256((__m256i)v, 1)); }
// The 256-bit packs work within each 128-bit half; the 64-bit permute puts the pixels back in order.
inline Bytes Narrow(Wide lo, Wide hi) {
    return (Bytes)_mm256_permute4x64_epi64(_mm256_packus_epi16((__m256i)lo, (__m256i)hi), 0xD8);
}
// Pixels 0-1 and 2-3 of 32-bit lanes into one 16-bit vector of four.
inline Wide Pack32(Ints a, Ints b) {
    return (Wide)_mm256_permute4x64_epi64(_mm256_packs_epi32((__m256i)a, (__m256i)b), 0xD8);
}
inline Wide SplatAlpha(Wide v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
}
// The texels of kFloatPixels pixels: 4 floats from each pointer.
inline Floats LoadFloats(const float* a, const float* b) {
    return __builtin_shufflevector(Load<f32x4>(a), Load<f32x4>(b), 0, 1, 2, 3, 4, 5, 6, 7);
}
#else
// Each pixel's alpha in all four of its lanes.
inline Wide SplatAlpha(Wide v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }
inline Floats LoadFloats(const float* a, const float*) { return Load<f32x4>(a); }
#endif

// x / 255 rounded, for 0 <= x <= 255 * 255: the same sums as the scalar form.
template <class V>
inline V Div255(V x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// True when every byte selected by `mask` (a per-pixel pattern) is set in every pixel / in none.
inline bool AllSet(Bytes v, uint32_t mask) {
    const Words m = Words{} + mask;
#if defined(LUMEN_PIXEL_AVX2)
    return _mm256_testc_si256((__m256i)v, (__m256i)m);
#elif defined(__SSE2__)
    return _mm_movemask_epi8(_mm_cmpeq_epi32((__m128i)((Words)v & m), (__m128i)m)) == 0xffff;
#elif defined(__aarch64__)
    return vminvq_u32((uint32x4_t)((Words)v & m)) == mask;
#else
    const Words x = (Words)v & m;
    uint64_t w[sizeof(Bytes) / 8];
    std::memcpy(w, &x, sizeof x);
    uint64_t all = ~uint64_t{0};
    for (uint64_t e : w) all &= e;
    return all == (static_cast<uint64_t>(mask) << 32 | mask);
#endif
}
inline bool NoneSet(Bytes v, uint32_t mask) {
    const Words m = Words{} + mask;
#if defined(LUMEN_PIXEL_AVX2)
    return _mm256_testz_si256((__m256i)v, (__m256i)m);
#elif defined(__SSE2__)
    return _mm_movemask_epi8(_mm_cmpeq_epi32((__m128i)((Words)v & m), _mm_setzero_si128())) == 0xffff;
#elif defined(__aarch64__)
    return vmaxvq_u32((uint32x4_t)((Words)v & m)) == 0;
#else
    const Words x = (Words)v & m;
    uint64_t w[sizeof(Bytes) / 8];
    std::memcpy(w, &x, sizeof x);
    uint64_t any = 0;
    for (uint64_t e : w) any |= e;
    return any == 0;
#endif
}

// The byte mask of the alpha channel in one little-endian RGBA pixel.
constexpr uint32_t kAlpha = 0xff000000u;

// A group's texels (RGBA bytes in 16 bits, half a group to a vector) blended over opaque frame
// pixels: d + (s - d) * a / 255 as the scalar blend rounds it, alpha kept opaque.
inline Bytes OverOpaque(Wide sLo, Wide sHi, Bytes d) {
    const Wide aLo = SplatAlpha(sLo), aHi = SplatAlpha(sHi);
    const Wide full = SplatWide(255);
    Wide lo = Div255(sLo * aLo + WidenLo(d) * (full - aLo));
    Wide hi = Div255(sHi * aHi + WidenHi(d) * (full - aHi));
    return (Bytes)((Words)Narrow(lo, hi) | kAlpha);
}

}  // namespace LUMEN_PIXEL_NS
}  // namespace engine::render::simd
