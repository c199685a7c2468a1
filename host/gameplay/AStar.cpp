/*
 * Builds a grid of shared cells from a map text and answers questions about position, free cells
 * and routes on it. FindPath clears the closed marks with Refresh, then lets FindNext choose each
 * step. The marks live in the cells themselves, so two searches on one grid must not overlap.
 * SetMapWidthAndHeigth has to come before GetPosition: until then the cell size is 0 and all cells
 * share one position.
 */
#include "host/gameplay/AStar.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "host/gameplay/MapText.h"

namespace lumen {

AStar::AStar(std::string_view mapdata) {
    MapText text = MapText::Parse(mapdata);
    SizeX = text.width;
    SizeY = text.height;
    maps.assign(SizeX, std::vector<AStarPointPtr>(SizeY));
    bmaps.assign(SizeX, std::vector<bool>(SizeY, false));
    for (size_t x = 0; x < text.columns.size(); ++x) {
        for (size_t y = 0; y < text.columns[x].size(); ++y) {
            auto point = std::make_shared<AStarPoint>(static_cast<int32_t>(x), static_cast<int32_t>(y));
            // Only the value 1 means free; any other listed value blocks the cell.
            point->canRun = text.columns[x][y] == 1;
            maps[x][y] = point;
            bmaps[x][y] = point->canRun;
            if (point->canRun) canRun.push_back(point);
        }
    }
}

void AStar::SetMapWidthAndHeigth(int32_t _w, int32_t _h) {
    CellW = static_cast<float>(_w) / static_cast<float>(SizeX);
    CellH = static_cast<float>(_h) / static_cast<float>(SizeY);
    width = _w;
    heigth = _h;
    // Centres the grid on the origin. With _w = 100 and SizeX = 10, CellW is 10 and the x offset
    // is -50 + 5 = -45, so column 0 lies at -45 and column 9 at 45.
    offset = engine::Vector3(-_w * 0.5f + CellW * 0.5f, -_h * 0.5f + CellH * 0.5f, 0);
}

engine::Vector3 AStar::GetPosition(const AStarPoint& _point) const {
    return engine::Vector3(CellW * _point.x, CellH * _point.y, 0) + offset;
}

bool AStar::GetPointCan(int32_t x, int32_t y) {
    if (x < 1 || x >= SizeX || y < 1 || y >= SizeY) return false;
    return GetPoint(x, y)->canRun;
}

bool AStar::CanMove(int32_t _x, int32_t _y) {
    if (_x < 0 || _x >= SizeX || _y < 0 || _y >= SizeY) return false;
    return GetPoint(_x, _y)->canRun;
}

AStarPointPtr AStar::RandomCanRun() const {
    if (canRun.empty()) throw std::out_of_range("RandomCanRun: the map has no free cell");
    return canRun[engine::Random::Range(0, static_cast<int>(canRun.size()))];
}

AStarPointPtr AStar::GetPoint(int64_t _x, int64_t _y) {
    if (_x < 0 || _x >= SizeX || _y < 0 || _y >= SizeY) return nullptr;
    // The reference writes a new cell back into the grid, so later calls return the same object
    // with its closed mark.
    AStarPointPtr& cell = maps[_x][_y];
    if (!cell) cell = std::make_shared<AStarPoint>(static_cast<int32_t>(_x), static_cast<int32_t>(_y));
    return cell;
}

void AStar::Refresh() {
    for (auto& column : maps)
        for (auto& cell : column)
            if (cell) cell->closed = false;
}

// Left, right, down, up; the first of equally close neighbours wins.
AStarPointPtr AStar::FindNext(const AStarPoint& _s, const AStarPoint& _target) {
    // Widening to int64_t before adding or subtracting 1 avoids overflow at the int32_t limits;
    // GetPoint then returns null off the grid.
    const AStarPointPtr candidates[4] = {GetPoint(int64_t(_s.x) - 1, _s.y), GetPoint(int64_t(_s.x) + 1, _s.y),
                                         GetPoint(_s.x, int64_t(_s.y) - 1), GetPoint(_s.x, int64_t(_s.y) + 1)};
    // Starting at FAR with a strict comparison means a free neighbour whose Distance is FAR or
    // more is never chosen.
    int32_t best = AStarPoint::FAR;
    AStarPointPtr choice;
    for (const auto& candidate : candidates) {
        if (!candidate || !candidate->canRun) continue;
        const int32_t d = candidate->Distance(_target);
        if (d < best) {
            best = d;
            choice = candidate;
        }
    }
    return choice;
}

std::vector<AStarPointPtr> AStar::FindPath(const AStarPointPtr& _start, const AStarPointPtr& _end) {
    if (!_start || !_end) throw std::invalid_argument("FindPath: the start and the end cell must be given");
    Refresh();
    std::vector<AStarPointPtr> route;
    _start->closed = true;
    route.push_back(_start);
    AStarPointPtr current = _start;
    // When both cells have the same coordinates the loop is skipped and the route is the start
    // alone.
    while (current->x != _end->x || current->y != _end->y) {
        AStarPointPtr next = FindNext(*current, *_end);
        if (next) {
            next->closed = true;
            route.push_back(next);
            current = std::move(next);
            continue;
        }
        // Dead end: back up one cell and search again from there.
        route.pop_back();
        // The start itself was a dead end, so the result is empty. This test must precede back(),
        // which is undefined on an empty vector.
        if (route.empty()) break;
        current = route.back();
    }
    return route;
}

}  // namespace lumen
