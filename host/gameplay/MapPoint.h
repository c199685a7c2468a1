// gameplay: one cell of a NewAStar search: coordinates, cost so far, estimate, predecessor.
#pragma once
#include <cstdint>
#include <memory>

namespace lumen {

class MapPoint {
public:
    MapPoint() = default;
    MapPoint(int32_t x_, int32_t y_, int32_t G_, int32_t H_, std::shared_ptr<MapPoint> fatherPoint_)
        : x(x_), y(y_), G(G_), H(H_), fatherPoint(std::move(fatherPoint_)) {}

    int32_t GetF() const { return G + H; }

    int32_t x = 0;
    int32_t y = 0;
    int32_t G = 0;
    int32_t H = 0;
    // None at the start of a path.
    std::shared_ptr<MapPoint> fatherPoint;
};

}  // namespace lumen
