// Map text size lines: each side and the cell count are weighed before anything is allocated.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/gameplay/MapText.h"

using lumen::MapText;

namespace {

TEST(MapTextTest, EachSideAndTheCellCountAreBoundedBeforeAllocating) {
    const std::string side = std::to_string(MapText::MAX_SIDE);
    const std::string over = std::to_string(MapText::MAX_SIDE + 1);
    // A side past its limit is refused even when the other side makes the cell count zero.
    for (const std::string& size : {std::string("433533303,0"), std::string("0,433533303"), over + ",1", "1," + over,
                                    over + ",0", std::string("5000,5000")}) {
        EXPECT_THROW(MapText::Parse(size + "\n"), std::out_of_range) << size;
    }
    for (const std::string& size : {side + ",1", "1," + side, std::string("4096,4096")}) {
        MapText map = MapText::Parse(size + "\n1");
        EXPECT_LE(map.columns.size(), 1u) << size;
    }
    try {
        MapText::Parse("433533303,0");
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("width 433533303 is larger than " + side), std::string::npos) << e.what();
    }
}

}  // namespace
