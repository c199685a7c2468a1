/*
 * Blends a premultiplied, tiled source over boxes of an RGBA frame on the CPU. The constructor
 * expands the texture into strips as wide as the frame, Add clips and stores boxes, and Draw
 * clears the frame and blends the boxes in the order added. Each box row becomes one BlendRow
 * call, which works on whole vectors and finishes with single pixels.
 */
#include "BlendFloor.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

#if defined(__AVX512BW__)
constexpr int kBytes = 64;
#elif defined(__AVX2__)
constexpr int kBytes = 32;
#else
constexpr int kBytes = 16;
#endif
// Bytes holds half as many bytes as Wide so that both have kLanes lanes: with kBytes 32, 16
// channels, or 4 pixels, are widened to 16 bits at once.
typedef uint8_t Bytes __attribute__((vector_size(kBytes / 2)));
typedef uint16_t Wide __attribute__((vector_size(kBytes)));
constexpr int kLanes = kBytes / 2;

// Copies each pixel's alpha over its four lanes: lanes 0 to 3 take lane 3, lanes 4 to 7 take lane
// 7.
template <std::size_t... I>
inline Wide Alpha(Wide v, std::index_sequence<I...>) {
    return __builtin_shufflevector(v, v, (I / 4 * 4 + 3)...);
}

inline uint8_t Over(unsigned s, unsigned d, unsigned a) {
    // Rounded division by 255 without a divide: d = 200, a = 128 gives x = 25528, then (25528 +
    // 99) >> 8 = 100. The largest sum, 65407, still fits the 16-bit lanes of the vector loop.
    unsigned x = d * (255 - a) + 128;
    return static_cast<uint8_t>(s + ((x + (x >> 8)) >> 8));
}

// `n` pixels of premultiplied `s` over `d`.
void BlendRow(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
    const int bytes = n * 4;
    int i = 0;
    for (; i + kLanes <= bytes; i += kLanes) {
        Bytes sb, db;
        std::memcpy(&sb, s + i, sizeof sb);
        std::memcpy(&db, d + i, sizeof db);
        const Wide sw = __builtin_convertvector(sb, Wide), dw = __builtin_convertvector(db, Wide);
        Wide x = dw * (255 - Alpha(sw, std::make_index_sequence<kLanes>{})) + 128;
        x = sw + ((x + (x >> 8)) >> 8);
        const Bytes out = __builtin_convertvector(x, Bytes);
        std::memcpy(d + i, &out, sizeof out);
    }
    for (; i < bytes; i += 4)
        for (int c = 0; c < 4; ++c) d[i + c] = Over(s[i + c], d[i + c], s[i + 3]);
}

}  // namespace

BlendFloor::BlendFloor(int width, int height, const std::vector<uint32_t>& texels, int texW, int texH)
    : mWidth(width), mHeight(height), mTexH(texH), mFrame(static_cast<size_t>(width) * height * 4) {
    // Each source row repeated along a strip as wide as the frame, so that a box's row reads
    // its source in one run.
    mStripW = width;
    mSource.resize(static_cast<size_t>(mStripW) * texH * 4);
    for (int y = 0; y < texH; ++y)
        for (int x = 0; x < mStripW; ++x) {
            const uint32_t t = texels[static_cast<size_t>(y) * texW + x % texW];
            const unsigned a = t >> 24;
            uint8_t* p = &mSource[(static_cast<size_t>(y) * mStripW + x) * 4];
            // Rounding keeps colour at or below alpha (255 becomes exactly a), so the blend's sum
            // cannot exceed 255.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((((t >> (8 * c)) & 0xff) * a + 127) / 255);
            p[3] = static_cast<uint8_t>(a);
        }
}

void BlendFloor::Add(Box b) {
    const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
    const int x1 = std::min(b.x + b.w, mWidth), y1 = std::min(b.y + b.h, mHeight);
    if (x0 < x1 && y0 < y1) mBoxes.push_back({x0, y0, x1 - x0, y1 - y0});
}

void BlendFloor::Draw() {
    // Opaque black: one row filled, then copied to the others.
    const size_t row = static_cast<size_t>(mWidth) * 4;
    for (size_t i = 0; i < row; i += 4) {
        const uint8_t black[4] = {0, 0, 0, 255};
        std::memcpy(&mFrame[i], black, 4);
    }
    for (size_t at = row; at < mFrame.size(); at += row) std::memcpy(&mFrame[at], mFrame.data(), row);
    // Clipping in Add keeps b.w within the strip width; rows wrap at the texture height.
    for (const Box& b : mBoxes)
        for (int r = 0; r < b.h; ++r)
            BlendRow(&mFrame[(static_cast<size_t>(b.y + r) * mWidth + b.x) * 4],
                     &mSource[static_cast<size_t>(r % mTexH) * mStripW * 4], b.w);
}

const char* BlendFloor::Isa() {
#if defined(__AVX512BW__)
    return "avx512";
#elif defined(__AVX2__)
    return "avx2";
#elif defined(__SSE2__)
    return "sse2";
#elif defined(__ARM_NEON)
    return "neon";
#else
    return "scalar";
#endif
}
