// core: axis-aligned rectangle (x, y is the minimum corner).
#pragma once
#include "engine/core/Vector2.h"

namespace engine {

// Keeps an axis-aligned rectangle as its minimum corner and size, and works out far edges, centre
// and hit tests from them on each call.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Minimum edges are inside and maximum edges outside, so {0, 0, 10, 10} holds (0, 0) but not
    // (10, 5).
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    // Strict comparisons: spans 0..10 and 10..20 only touch and do not overlap.
    constexpr bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
};

}  // namespace engine
