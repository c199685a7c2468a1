// core: a rectangle of whole pixels (x, y is the minimum corner; width and height may be 0).
#pragma once
#include <algorithm>
#include <cstdint>

namespace engine {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr int64_t area() const { return empty() ? 0 : static_cast<int64_t>(width) * height; }
    constexpr bool Overlaps(const RectInt& o) const {
        return !empty() && !o.empty() && o.x < xMax() && x < o.xMax() && o.y < yMax() && y < o.yMax();
    }
    // The pixels both hold (empty when none).
    constexpr RectInt Intersect(const RectInt& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return x1 > x0 && y1 > y0 ? RectInt{x0, y0, x1 - x0, y1 - y0} : RectInt{};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    constexpr RectInt Union(const RectInt& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(xMax(), o.xMax()) - x0, std::max(yMax(), o.yMax()) - y0};
    }
};

}  // namespace engine
