// gameplay: one cell of an AStar grid: coordinates, free flag, and the visited mark of the
// current search.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace lumen {

class AStarPoint {
public:
    static constexpr int32_t FAR = 2147483647;

    AStarPoint() = default;
    AStarPoint(int32_t _x, int32_t _y) : x(_x), y(_y), canRun(true), closed(false) {}

    // Same coordinates; false for none.
    bool IsEqual(const AStarPoint* _a) const;
    // Manhattan distance to _a, or FAR when this cell has been visited.
    int32_t Distance(const AStarPoint& _a) const;
    // Marks the cell visited and answers it.
    AStarPoint* Finded();
    // "x, y".
    std::string ToString() const;

    int32_t x = 0;
    int32_t y = 0;
    bool canRun = false;
    bool closed = false;
};

using AStarPointPtr = std::shared_ptr<AStarPoint>;

}  // namespace lumen
