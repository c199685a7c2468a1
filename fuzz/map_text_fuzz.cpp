// Map text, as the scripts hand it to both path finders: parsed, turned into each finder's
// grid, and searched corner to corner when the map is small enough to search quickly.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/core/Vector3.h"
#include "host/gameplay/AStar.h"
#include "host/gameplay/MapText.h"
#include "host/gameplay/NewAStar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        lumen::MapText map = lumen::MapText::Parse(text);
        if (map.width < 0 || map.height < 0 || map.columns.size() > static_cast<size_t>(map.width)) __builtin_trap();
        for (const auto& column : map.columns)
            if (column.size() > static_cast<size_t>(map.height)) __builtin_trap();
        // The finders' grids are sized by the map: past a million cells (the parser's own limit
        // is sixteen) they only cost each run a second and a gigabyte. Maps of no cells are
        // built whatever their width: a list per column is what a wide one used to cost.
        if (int64_t(map.width) * map.height > (1 << 20)) return 0;
        lumen::NewAStar finder(text);
        lumen::AStar older(text);
        if (map.width > 0 && map.height > 0 && int64_t(map.width) * map.height <= 4096) {
            (void)finder.AStarFindWay(engine::Vector3(0, 0, 0),
                                      engine::Vector3(float(map.width - 1), float(map.height - 1), 0));
            (void)older.RandomCanRun();
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
