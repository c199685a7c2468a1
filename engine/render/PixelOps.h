// render: one pixel's blend in integers and floats, shared by the triangle rasterizer and the
// quad kernels, so that every path rounds alike.
#pragma once
#include <cstdint>

namespace engine::render::pixel {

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

}  // namespace engine::render::pixel
