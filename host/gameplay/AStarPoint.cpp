#include "host/gameplay/AStarPoint.h"

#include <cstdlib>

namespace lumen {

bool AStarPoint::IsEqual(const AStarPoint* _a) const { return _a && _a->x == x && _a->y == y; }

int32_t AStarPoint::Distance(const AStarPoint& _a) const {
    if (closed) return FAR;
    const int64_t d = std::llabs(int64_t(_a.x) - x) + std::llabs(int64_t(_a.y) - y);
    // Only script-made cells can be this far apart; they saturate rather than wrap negative.
    return d < FAR ? static_cast<int32_t>(d) : FAR;
}

AStarPoint* AStarPoint::Finded() {
    closed = true;
    return this;
}

std::string AStarPoint::ToString() const { return std::to_string(x) + ", " + std::to_string(y); }

}  // namespace lumen
