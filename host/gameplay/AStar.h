// gameplay: the grid path finder of the older screens. Despite its name its route search is a
// greedy depth-first walk: it steps to the unvisited free neighbour closest to the goal and backs
// up one cell at a dead end, so every cell is entered at most once and the route it finds is a
// chain of free neighbours, not necessarily the shortest.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "host/gameplay/AStarPoint.h"

namespace lumen {

class AStar {
public:
    // The map text of NewAStar. Throws std::invalid_argument / std::out_of_range when malformed.
    explicit AStar(std::string_view mapdata);

    void SetMapWidthAndHeigth(int32_t _w, int32_t _h);
    engine::Vector3 GetPosition(const AStarPoint& _point) const;
    // Free flag of a cell; false off the grid and, for this one, in column 0 and row 0.
    bool GetPointCan(int32_t x, int32_t y);
    // Free flag of a cell; false off the grid.
    bool CanMove(int32_t _x, int32_t _y);
    // A free cell of the map as parsed, drawn by the engine's random generator. Throws
    // std::out_of_range when the map has none.
    AStarPointPtr RandomCanRun() const;
    // The route from _start to _end, both included, or an empty list when the walk cannot
    // reach _end. Throws std::invalid_argument for a missing cell.
    std::vector<AStarPointPtr> FindPath(const AStarPointPtr& _start, const AStarPointPtr& _end);

    // Steps of the walk.
    void Refresh();
    AStarPointPtr FindNext(const AStarPoint& _s, const AStarPoint& _target);
    // The cell, created free when the map text left it out; none off the grid.
    AStarPointPtr GetPoint(int64_t _x, int64_t _y);

    // maps[x][y]; a cell the map text did not list stays empty until GetPoint creates it.
    std::vector<std::vector<AStarPointPtr>> maps;
    int32_t width = 0;
    int32_t heigth = 0;
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    float CellW = 0;
    float CellH = 0;
    engine::Vector3 offset;
    // Free flags as parsed.
    std::vector<std::vector<bool>> bmaps;
    // The cells that were free when the map was parsed, column by column; never updated.
    std::vector<AStarPointPtr> canRun;
};

}  // namespace lumen
