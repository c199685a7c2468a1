// NewAStar: the map text, the worked paths and tie rules, event cells, failures, positions, and
// a randomised comparison with breadth-first search and with the plain-list search.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "host/gameplay/ListAStar.h"
#include "host/gameplay/NewAStar.h"

namespace engine {
void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace {

using engine::Vector3;
using lumen::MapPoint;
using lumen::NewAStar;
using Path = std::vector<Vector3>;

// "W,H" then one line per column, all cells free.
std::string OpenMap(int w, int h) {
    std::string text = std::to_string(w) + "," + std::to_string(h);
    for (int x = 0; x < w; ++x) {
        text += "\n";
        for (int y = 0; y < h; ++y) text += y ? ",1" : "1";
    }
    return text;
}

Path Cells(std::initializer_list<std::pair<int, int>> cells) {
    Path path;
    for (auto [x, y] : cells) path.emplace_back(float(x), float(y), 0.0f);
    return path;
}

TEST(NewAStarTest, WalksAroundBarriersOnTheOnlyWay) {
    NewAStar astar("3,3\n1,1,1\n0,0,1\n1,1,1");
    auto path = astar.AStarFindWay({0, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Cells({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}));
    // No state of a search survives into the next.
    EXPECT_TRUE(astar.open_List.empty());
    EXPECT_TRUE(astar.close_List.empty());
    EXPECT_TRUE(astar.way.empty());
    EXPECT_EQ(astar.AStarFindWay({0, 0, 0}, {2, 0, 0}), path);
}

TEST(NewAStarTest, EqualCostsGoToTheCellThatEnteredTheFrontFirst) {
    NewAStar astar(OpenMap(3, 3));
    EXPECT_EQ(astar.AStarFindWay({1, 1, 0}, {2, 2, 0}), Cells({{1, 1}, {1, 2}, {2, 2}}));
    // Coordinates are truncated toward zero; z plays no part.
    EXPECT_EQ(astar.AStarFindWay({1.9f, 1.2f, 7}, {2.99f, 2.5f, -3}), Cells({{1, 1}, {1, 2}, {2, 2}}));
}

TEST(NewAStarTest, GoalsAndStarts) {
    NewAStar astar("3,3\n1,1,1\n1,0,1\n1,1,1");
    // A barrier goal answers none at once, even when it is the start.
    EXPECT_FALSE(astar.AStarFindWay({0, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(astar.AStarFindWay({1, 1, 0}, {1, 1, 0}));
    // Start and goal the same free cell: that one cell.
    EXPECT_EQ(astar.AStarFindWay({2, 2, 0}, {2, 2, 0}), Cells({{2, 2}}));
    // The start's own value is not tested.
    EXPECT_EQ(astar.AStarFindWay({1, 1, 0}, {1, 2, 0}), Cells({{1, 1}, {1, 2}}));
    // A start off the map only yields its neighbours on the map.
    EXPECT_EQ(astar.AStarFindWay({-1, 0, 0}, {2, 0, 0}), Cells({{-1, 0}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(astar.AStarFindWay({-5, -5, 0}, {2, 0, 0}));
    // A goal walled off: none, not an empty path.
    NewAStar walled("3,3\n1,1,1\n0,0,0\n1,1,1");
    EXPECT_FALSE(walled.AStarFindWay({0, 0, 0}, {2, 2, 0}));
}

TEST(NewAStarTest, EventCells) {
    NewAStar astar(OpenMap(3, 1));  // a corridor (0,0) (1,0) (2,0)
    astar.Seteventpos(1, 0, 2);
    EXPECT_TRUE(astar.Geteventpos(1, 0));
    EXPECT_FALSE(astar.AStarFindWay({0, 0, 0}, {2, 0, 0})) << "a value-2 cell is never walked through";
    EXPECT_EQ(astar.AStarFindWay({0, 0, 0}, {1, 0, 0}), Cells({{0, 0}, {1, 0}})) << "but it can be the goal";
    astar.Seteventpos(1, 0, 3);
    EXPECT_TRUE(astar.Geteventpos(1, 0));
    EXPECT_EQ(astar.AStarFindWay({0, 0, 0}, {2, 0, 0}), Cells({{0, 0}, {1, 0}, {2, 0}})) << "value 3 does not block";
    astar.Removeeventpos(1, 0);
    EXPECT_FALSE(astar.Geteventpos(1, 0));
    EXPECT_EQ(astar.mapinfo[1][0], 1);

    // With room to go around, a value-2 cell is walked around.
    NewAStar wide(OpenMap(3, 2));
    wide.Seteventpos(1, 0, 2);
    EXPECT_EQ(wide.AStarFindWay({0, 0, 0}, {2, 0, 0}), Cells({{0, 0}, {0, 1}, {1, 1}, {2, 1}, {2, 0}}));
    // Removeeventpos frees even a barrier.
    NewAStar blocked("2,1\n1\n0");
    EXPECT_FALSE(blocked.Geteventpos(1, 0));
    blocked.Removeeventpos(1, 0);
    EXPECT_EQ(blocked.AStarFindWay({0, 0, 0}, {1, 0, 0}), Cells({{0, 0}, {1, 0}}));
}

TEST(NewAStarTest, MapText) {
    // Only an entry that is exactly "1" is free; missing lines and entries stay barriers; an
    // empty line is one entry.
    NewAStar astar(" 4 ,\t3 , extra\n1,0,1\n\n1, 1,2\n1,1");
    ASSERT_EQ(astar.mapinfo.size(), 4u);
    EXPECT_EQ(astar.map.end_X, 4);
    EXPECT_EQ(astar.map.end_y, 3);
    EXPECT_EQ(astar.map.star_X, 0);
    EXPECT_EQ(astar.GetMapEndPos(), engine::Vector2(4, 3));
    const std::vector<std::vector<int>> expected = {{1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(astar.mapinfo, expected);

    // A carriage return stays part of the line: the last cell of every column becomes a barrier
    // while the size line still parses.
    NewAStar crlf("3,3\r\n1,1,1\r\n1,1,1\r\n1,1,1");
    for (int x = 0; x < 2; ++x) {
        EXPECT_FALSE(crlf.IsBar(x, 1, false));
        EXPECT_TRUE(crlf.IsBar(x, 2, false));
    }
    EXPECT_EQ(crlf.mapinfo[2][2], 1) << "the last line has no carriage return";
    EXPECT_FALSE(crlf.AStarFindWay({0, 0, 0}, {1, 2, 0}));
}

TEST(NewAStarTest, MalformedTextFails) {
    struct Case {
        const char* text;
        bool rangeError;  // else a format error
    };
    const Case cases[] = {
        {"", false},
        {"3", false},
        {"a,3\n1,1,1", false},
        {"3,\n1", false},
        {"3,4x", false},
        {"-1,3", true},
        {"3,99999999999", true},
        {"100000,100000", true},
        {"433533303,0", true},      // no cells, but a list for each of its columns
        {"0,16385", true},          // one past MapText::MAX_SIDE
        {"2,2\n1,1\n1,1\n", true},  // a line feed after the last column is one more line
        {"1,2\n1\n1", true},
        {"2,2\n1,1,1", true},
    };
    for (const Case& c : cases) {
        if (c.rangeError)
            EXPECT_THROW(NewAStar{c.text}, std::out_of_range) << c.text;
        else
            EXPECT_THROW(NewAStar{c.text}, std::invalid_argument) << c.text;
    }
    EXPECT_NO_THROW(NewAStar{"2,2\n1,1\n1,1"});
    EXPECT_NO_THROW(NewAStar{"+2,-0"});
    EXPECT_NO_THROW(NewAStar{"16384,0"});  // MapText::MAX_SIDE
}

TEST(NewAStarTest, CellsOutsideTheMapAreRangeErrors) {
    NewAStar astar(OpenMap(3, 2));
    EXPECT_THROW(astar.AStarFindWay({0, 0, 0}, {3, 0, 0}), std::out_of_range);
    EXPECT_THROW(astar.AStarFindWay({0, 0, 0}, {0, -1, 0}), std::out_of_range);
    EXPECT_THROW(astar.Geteventpos(0, 2), std::out_of_range);
    EXPECT_THROW(astar.Seteventpos(-1, 0, 2), std::out_of_range);
    EXPECT_THROW(astar.Removeeventpos(3, 1), std::out_of_range);
    EXPECT_THROW(astar.IsBarAndGetPosition({1, 5, 0}), std::out_of_range);
}

TEST(NewAStarTest, Positions) {
    std::string text = "20,10";
    for (int x = 0; x < 20; ++x) text += "\n" + std::string(x == 3 ? "0" : "1");
    NewAStar astar(text);
    EXPECT_EQ(astar.GetPosition({4, 5, 0}), Vector3(0, 0, 0)) << "before the rectangle is set";
    astar.SetMapWidthAndHeigth(200, 100);
    EXPECT_EQ(astar.width, 200);
    EXPECT_EQ(astar.heigth, 100);
    EXPECT_FLOAT_EQ(astar.CellW, 10);
    EXPECT_FLOAT_EQ(astar.CellH, 10);
    EXPECT_EQ(astar.GetPosition({0, 0, 0}), Vector3(-95, -45, 0));
    EXPECT_EQ(astar.GetPosition({19, 9, 4}), Vector3(95, 45, 0));
    EXPECT_EQ(astar.GetPosition({0.5f, 0.25f, 0}), Vector3(-90, -42.5f, 0));
    EXPECT_EQ(astar.IsBarAndGetPosition({3.7f, 0, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(astar.IsBarAndGetPosition({2.5f, 0, 0}), Vector3(-70, -45, 0));
    auto cell = astar.Findpointinvector(MapPoint(25, -19, 0, 0, nullptr));
    EXPECT_EQ(cell->x, 2);
    EXPECT_EQ(cell->y, -1);
    EXPECT_THROW(NewAStar(OpenMap(2, 2)).Findpointinvector(MapPoint()), std::logic_error);
}

TEST(NewAStarTest, CostRules) {
    NewAStar astar(OpenMap(2, 2));
    auto start = std::make_shared<MapPoint>(1, 1, 30, 0, nullptr);
    EXPECT_EQ(astar.GetG(*start), 0);
    EXPECT_EQ(astar.GetG(MapPoint(1, 2, 0, 0, start)), 40);
    EXPECT_EQ(astar.GetG(MapPoint(4, 1, 0, 0, start)), 40);
    EXPECT_EQ(astar.GetG(MapPoint(2, 2, 0, 0, start)), 44);
    EXPECT_EQ(astar.GetH(MapPoint(1, 1, 0, 0, nullptr), MapPoint(-2, 5, 0, 0, nullptr)), 70);
    EXPECT_EQ(MapPoint(0, 0, 12, 30, nullptr).GetF(), 42);
}

// Distance in steps by breadth-first search over the cells a search may enter, or -1.
int Bfs(const NewAStar& astar, int sx, int sy, int tx, int ty) {
    const int w = astar.map.end_X, h = astar.map.end_y;
    std::vector<int> dist(w * h, -1);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    dist[sx * h + sy] = 0;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        if (x == tx && y == ty) return dist[x * h + y];
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            const int i = x + dx[k], j = y + dy[k];
            if (i < 0 || j < 0 || i >= w || j >= h || dist[i * h + j] >= 0) continue;
            const int v = astar.mapinfo[i][j];
            if (v == 0 || (v == 2 && !(i == tx && j == ty))) continue;
            dist[i * h + j] = dist[x * h + y] + 1;
            queue.emplace_back(i, j);
        }
    }
    return -1;
}

TEST(NewAStarTest, RandomMapsGiveShortestPathsInTheListSearchOrder) {
    std::mt19937 rng(20240601);
    int reachable = 0, unreachable = 0;
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + rng() % 16, h = 1 + rng() % 16;
        NewAStar astar(OpenMap(w, h));
        const int barriers = rng() % 45;  // percent
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const int roll = rng() % 100;
                astar.mapinfo[x][y] = roll < barriers ? 0 : roll < barriers + 5 ? 2 : roll < barriers + 10 ? 3 : 1;
            }
        gameplaytest::ListAStar reference(astar);
        for (int query = 0; query < 5; ++query) {
            const int sx = rng() % w, sy = rng() % h, tx = rng() % w, ty = rng() % h;
            const Vector3 from(float(sx), float(sy), 0), to(float(tx), float(ty), 0);
            auto path = astar.AStarFindWay(from, to);
            ASSERT_EQ(path, reference.FindWay(from, to)) << "round " << round << " query " << query;
            const int steps = astar.mapinfo[tx][ty] == 0 ? -1 : Bfs(astar, sx, sy, tx, ty);
            if (steps < 0) {
                EXPECT_FALSE(path);
                ++unreachable;
                continue;
            }
            ++reachable;
            ASSERT_TRUE(path);
            ASSERT_EQ(int(path->size()) - 1, steps);
            EXPECT_EQ(path->front(), from);
            EXPECT_EQ(path->back(), to);
            for (size_t i = 1; i < path->size(); ++i) {
                const Vector3 a = (*path)[i - 1], b = (*path)[i];
                EXPECT_EQ(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 1.0f);
            }
        }
    }
    EXPECT_GT(reachable, 800);
    EXPECT_GT(unreachable, 100);
}

}  // namespace
