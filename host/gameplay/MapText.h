// gameplay: the map text both path finders read: a size line "W,H", then one line per column
// with its comma-separated cells, "1" meaning free.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumen {

class MapText {
public:
    // The largest map the path finders accept (a bigger size line is a range error rather than
    // an attempt to allocate it).
    static constexpr int64_t MAX_CELLS = 16 * 1024 * 1024;
    // The longest side of a map.
    static constexpr int32_t MAX_SIDE = 16 * 1024;

    // Throws std::invalid_argument for a size line without two integers, std::out_of_range for
    // a negative or too large size (a side past MAX_SIDE or more cells than MAX_CELLS), more column lines than W or more
    // entries in a line than H. Lines are split at line feeds only: a carriage return stays part of the last entry.
    static MapText Parse(std::string_view text);

    int32_t width = 0;
    int32_t height = 0;
    // columns[x][y] for the entries the text lists (1 free, 0 blocked); a column may be
    // shorter than height, and there may be fewer columns than width.
    std::vector<std::vector<uint8_t>> columns;
};

}  // namespace lumen
