// gameplay: the walkable bounds of a NewAStar map: [star_X, end_X) x [star_y, end_y).
#pragma once
#include <cstdint>

namespace lumen {

class Map {
public:
    int32_t star_X = 0;
    int32_t star_y = 0;
    // Replaced by the map text's size; the start bounds stay 0.
    int32_t end_X = 20;
    int32_t end_y = 20;
};

}  // namespace lumen
