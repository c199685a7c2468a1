// AStar: the greedy walk's worked routes and tie rule, dead ends, unreachable goals, the
// script-made start cell, the free-cell queries and the map text.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "host/gameplay/AStar.h"

namespace {

using lumen::AStar;
using lumen::AStarPoint;
using lumen::AStarPointPtr;

std::vector<std::pair<int, int>> Coordinates(const std::vector<AStarPointPtr>& route) {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : route) out.emplace_back(p->x, p->y);
    return out;
}

const std::string OPEN_3X3 = "3,3\n1,1,1\n1,1,1\n1,1,1";

TEST(AStarTest, TiesGoToTheHorizontalStep) {
    AStar astar(OPEN_3X3);
    auto route = astar.FindPath(astar.maps[0][0], astar.maps[2][2]);
    EXPECT_EQ(Coordinates(route), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
    EXPECT_EQ(route.front(), astar.maps[0][0]) << "the route holds the grid's own cells";
    EXPECT_EQ(route.back(), astar.maps[2][2]);
}

TEST(AStarTest, BacksUpOutOfADeadEnd) {
    AStar astar("3,3\n1,1,1\n1,0,1\n0,1,1");
    auto route = astar.FindPath(astar.maps[0][0], astar.maps[2][1]);
    EXPECT_EQ(Coordinates(route), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}));
    EXPECT_TRUE(astar.maps[1][0]->closed) << "the dead end was entered once";
    // A second search starts afresh.
    EXPECT_EQ(Coordinates(astar.FindPath(astar.maps[1][0], astar.maps[0][0])),
              (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
    EXPECT_FALSE(astar.maps[2][2]->closed);
}

TEST(AStarTest, UnreachableGoalVisitsEveryReachableCellOnce) {
    // Column 1 is a wall: (2, y) cannot be reached from column 0.
    AStar astar("3,3\n1,1,1\n0,0,0\n1,1,1");
    EXPECT_TRUE(astar.FindPath(astar.maps[0][1], astar.maps[2][1]).empty());
    for (int y = 0; y < 3; ++y) {
        EXPECT_TRUE(astar.maps[0][y]->closed) << y;
        EXPECT_FALSE(astar.maps[2][y]->closed) << y;
    }
    // A barrier goal is never entered, even next to the start.
    AStar barrier("2,1\n1\n0");
    EXPECT_TRUE(barrier.FindPath(barrier.maps[0][0], barrier.maps[1][0]).empty());
}

TEST(AStarTest, StartEqualToGoalIsTheStartAlone) {
    AStar astar(OPEN_3X3);
    auto start = std::make_shared<AStarPoint>(1, 1);
    auto route = astar.FindPath(start, astar.maps[1][1]);
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], start);
    EXPECT_THROW(astar.FindPath(nullptr, start), std::invalid_argument);
}

TEST(AStarTest, AScriptMadeStartLeavesTheGridCellUnvisited) {
    // (1,0) is a dead end. From a start the script made at (0,0), the walk backs out of it onto
    // the grid's own (0,0), which it never marked; from the grid's cell it backs up instead.
    const std::string text = "3,3\n1,1,1\n1,0,1\n0,0,1";
    AStar astar(text);
    auto start = std::make_shared<AStarPoint>(0, 0);
    auto route = astar.FindPath(start, astar.maps[2][2]);
    EXPECT_EQ(Coordinates(route),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(route[0], start);
    EXPECT_EQ(route[2], astar.maps[0][0]);

    AStar own(text);
    EXPECT_EQ(Coordinates(own.FindPath(own.maps[0][0], own.maps[2][2])),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(AStarTest, FreeCellQueries) {
    AStar astar("3,3\n1,0,1\n0,1,1\n1,1,0");
    EXPECT_TRUE(astar.CanMove(0, 0));
    EXPECT_FALSE(astar.GetPointCan(0, 0)) << "column 0 and row 0 always answer false here";
    EXPECT_FALSE(astar.GetPointCan(2, 0));
    EXPECT_TRUE(astar.CanMove(2, 0));
    EXPECT_TRUE(astar.GetPointCan(1, 1));
    EXPECT_FALSE(astar.GetPointCan(2, 2));
    EXPECT_FALSE(astar.CanMove(1, 0));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 3}, {0, -1}}) {
        EXPECT_FALSE(astar.CanMove(x, y));
        EXPECT_FALSE(astar.GetPointCan(x, y));
    }
    EXPECT_EQ(astar.bmaps[1][1], true);
    EXPECT_EQ(astar.bmaps[1][0], false);
    // Free cells in parse order: column by column, then by y.
    EXPECT_EQ(Coordinates(astar.canRun), (std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}));

    engine::Random::InitState(7);
    std::set<AStarPointPtr> drawn;
    for (int i = 0; i < 200; ++i) {
        AStarPointPtr p = astar.RandomCanRun();
        ASSERT_TRUE(p->canRun);
        drawn.insert(p);
    }
    EXPECT_EQ(drawn.size(), astar.canRun.size());
    EXPECT_THROW(AStar("2,1\n0\n0").RandomCanRun(), std::out_of_range);
}

TEST(AStarTest, MapTextAndMissingCells) {
    EXPECT_THROW(AStar("x,2"), std::invalid_argument);
    EXPECT_THROW(AStar("2"), std::invalid_argument);
    EXPECT_THROW(AStar("-2,2"), std::out_of_range);
    EXPECT_THROW(AStar("2,2\n1,1\n1,1\n"), std::out_of_range);
    EXPECT_THROW(AStar("2,1\n1,1"), std::out_of_range);
    EXPECT_THROW(AStar("1,1\n1\n1"), std::out_of_range);

    // Cells the text leaves out exist only once the walk (or a query) asks for them, and then free.
    AStar astar("2,2\n1\n1,1");
    EXPECT_FALSE(astar.maps[0][1]);
    EXPECT_FALSE(astar.bmaps[0][1]);
    EXPECT_EQ(Coordinates(astar.FindPath(astar.maps[0][0], astar.maps[1][1])),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_TRUE(astar.CanMove(0, 1));
    ASSERT_TRUE(astar.maps[0][1]);
    EXPECT_EQ(astar.maps[0][1]->ToString(), "0, 1");
}

TEST(AStarTest, PositionsAndPointHelpers) {
    AStar astar("4,2\n1,1\n1,1\n1,1\n1,1");
    astar.SetMapWidthAndHeigth(80, 20);
    EXPECT_FLOAT_EQ(astar.CellW, 20);
    EXPECT_FLOAT_EQ(astar.CellH, 10);
    EXPECT_EQ(astar.GetPosition(*astar.maps[0][0]), engine::Vector3(-30, -5, 0));
    EXPECT_EQ(astar.GetPosition(AStarPoint(3, 1)), engine::Vector3(30, 5, 0));

    AStarPoint p(3, 4);
    EXPECT_EQ(p.ToString(), "3, 4");
    EXPECT_TRUE(p.canRun);
    EXPECT_FALSE(p.closed);
    AStarPoint blank;
    EXPECT_FALSE(blank.canRun);
    AStarPoint same(3, 4), other(4, 3);
    EXPECT_TRUE(p.IsEqual(&same));
    EXPECT_FALSE(p.IsEqual(&other));
    EXPECT_FALSE(p.IsEqual(nullptr));
    EXPECT_EQ(p.Distance(AStarPoint(0, 0)), 7);
    EXPECT_EQ(p.Finded(), &p);
    EXPECT_EQ(p.Distance(AStarPoint(0, 0)), AStarPoint::FAR);
}

}  // namespace
