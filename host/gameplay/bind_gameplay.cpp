// Script bindings of the path finders and their cells.
#include <memory>
#include <string>

#include "engine/lua/Lua.h"
#include "host/gameplay/AStar.h"
#include "host/gameplay/AStarPoint.h"
#include "host/gameplay/MapPoint.h"
#include "host/gameplay/NewAStar.h"

namespace lumen {

void BindGameplay(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;

    // Map texts cross as std::string: a string_view has no reading conversion.
    b.Class<AStar>("AStar")
        .Doc("A grid of cells parsed from a map text, with a greedy route walk between cells.")
        .Static(
            "New", [](const std::string& mapdata) { return std::make_shared<AStar>(mapdata); }, V{"mapdata"})
        .Doc("Parses the map text: \"W,H\", then per column a line of 1 (free) or 0 entries; errors if bad.")
        .Method("SetMapWidthAndHeigth", &AStar::SetMapWidthAndHeigth, V{"_w", "_h"})
        .Doc("Sets the size of the rectangle, centred on the origin, that the grid fills.")
        .Method("GetPosition", &AStar::GetPosition, V{"_point"})
        .Doc("The position of the cell's centre in the rectangle set by SetMapWidthAndHeigth.")
        .Method("GetPointCan", &AStar::GetPointCan, V{"x", "y"})
        .Doc("True when the cell is free; column 0, row 0 and cells outside the grid answer false.")
        .Method("RandomCanRun", &AStar::RandomCanRun)
        .Doc("A random cell among those free when the map was parsed; errors when none is free.")
        .Method("CanMove", &AStar::CanMove, V{"_x", "_y"})
        .Doc("True when the cell lies inside the grid and is free.")
        .Method("FindPath", &AStar::FindPath, V{"_start", "_end"})
        .Doc("A route of neighbouring free cells from start to end, not always shortest; empty when none.");

    b.Class<AStarPoint>("AStarPoint")
        .Doc("One cell of an AStar grid.")
        .Constructor<>()
        .Doc("A cell at 0, 0 (not free), or a free unvisited cell at the given column and row.")
        .Constructor<int32_t, int32_t>(V{"_x", "_y"})
        .Method("IsEqual", &AStarPoint::IsEqual, V{"_a"})
        .Doc("True when the other cell exists and has the same column and row.")
        .Method("Distance", &AStarPoint::Distance, V{"_a"})
        .Doc("Manhattan distance to the other cell; 2147483647 when this cell is closed.")
        // Answers the script's own shared handle rather than a bare pointer into it, so the
        // answer keeps the cell alive like the receiver does.
        .Method("Finded",
                [](const AStarPointPtr& self) {
                    self->Finded();
                    return self;
                })
        .Doc("Marks the cell visited (closed) and answers it.")
        .Method("ToString", &AStarPoint::ToString)
        .Doc("The column and row as \"x, y\".")
        .Property("x", &AStarPoint::x)
        .Doc("The cell's column.")
        .Property("y", &AStarPoint::y)
        .Doc("The cell's row.")
        .Property("canRun", &AStarPoint::canRun)
        .Doc("True when the cell is free to walk.")
        .Property("closed", &AStarPoint::closed)
        .Doc("True when the current search has visited the cell.");

    b.Class<NewAStar>("NewAStar")
        .Doc("An A* path finder on a tile map text, with event cells the scripts set.")
        .Static(
            "New", [](const std::string& mapdata) { return std::make_shared<NewAStar>(mapdata); }, V{"mapdata"})
        .Doc("Parses the map text: \"W,H\", then per column a line of 1 (free) or 0 entries; errors if bad.")
        .Method("SetMapWidthAndHeigth", &NewAStar::SetMapWidthAndHeigth, V{"_w", "_h"})
        .Doc("Sets the size of the rectangle, centred on the origin, that the map fills.")
        .Method("GetPosition", &NewAStar::GetPosition, V{"point"})
        .Doc("The position of the cell (x, y of the vector, fractions allowed) in the rectangle.")
        .Method("IsBarAndGetPosition", &NewAStar::IsBarAndGetPosition, V{"point"})
        .Doc("Answers (0, 0, 1) when the cell is a barrier, else the cell's position in the rectangle.")
        .Method("GetMapEndPos", &NewAStar::GetMapEndPos)
        .Doc("The map's size in cells, as (W, H).")
        .Method("AStarFindWay", &NewAStar::AStarFindWay, V{"starPoint", "targetPoint"})
        .Doc("The cells (x, y, 0) of a shortest four-neighbour path from start to goal; nil when none.")
        .Method("Geteventpos", &NewAStar::Geteventpos, V{"x", "y"})
        .Doc("True when the cell holds an event value (neither 0 barrier nor 1 free).")
        .Method("Seteventpos", &NewAStar::Seteventpos, V{"x", "y", "num"})
        .Doc("Stores the value in the cell: 2 is a goal never walked through, 3+ is walkable.")
        .Method("Removeeventpos", &NewAStar::Removeeventpos, V{"x", "y"})
        .Doc("Makes the cell free (value 1) again.")
        .Method("GetG", &NewAStar::GetG, V{"p"})
        .Doc("The cell's cost from the start: its father's G plus 10 (14 when diagonal); 0 without one.")
        .Method("GetH", &NewAStar::GetH, V{"p", "targetPoint"})
        .Doc("The estimated cost from the cell to the target: Manhattan distance times 10.");

    b.Class<MapPoint>("MapPoint")
        .Doc("One cell of a NewAStar search, with its costs and its predecessor.")
        .Constructor<>()
        .Doc("A cell with everything 0, or with x, y, G, H and a father cell.")
        .Constructor<int32_t, int32_t, int32_t, int32_t, std::shared_ptr<MapPoint>>(V{"x", "y", "G", "H", "fatherPoint"})
        .Property("x", &MapPoint::x)
        .Doc("The cell's column.")
        .Property("y", &MapPoint::y)
        .Doc("The cell's row.")
        .Property("G", &MapPoint::G)
        .Doc("The cost from the start.")
        .Property("H", &MapPoint::H)
        .Doc("The estimated cost to the goal.")
        .Property("fatherPoint", &MapPoint::fatherPoint)
        .Doc("The cell before this one on the path; nil at the start.")
        .ReadOnly("GetF", &MapPoint::GetF)
        .Doc("G + H.");
}

}  // namespace lumen
