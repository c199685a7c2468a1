// gameplay: the path finders the scripts use on tile maps (NewAStar, an A* search; AStar, a
// greedy walk), their cells, and the positions of cells on a rectangle centred on the origin.
//
// NewAStar parses a map text into cell values (0 barrier, 1 free, 2 an event cell that blocks
// unless it is the goal, anything else an event cell that does not block) and answers shortest
// four-neighbour paths between cells.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "host/gameplay/Map.h"
#include "host/gameplay/MapPoint.h"

namespace lumen {

class NewAStar {
public:
    // Throws std::invalid_argument / std::out_of_range for a malformed map text (MapText::Parse).
    explicit NewAStar(std::string_view mapdata);

    void SetMapWidthAndHeigth(int32_t _w, int32_t _h);
    // Position of the (possibly fractional) cell (point.x, point.y); (0, 0, 0) before the
    // rectangle is set.
    engine::Vector3 GetPosition(engine::Vector3 point) const;
    // (0, 0, 1) when the cell is a barrier, else its position. Throws std::out_of_range outside.
    engine::Vector3 IsBarAndGetPosition(engine::Vector3 point) const;
    engine::Vector2 GetMapEndPos() const;

    // Cells from start to goal (both included, z = 0), or none when the goal is a barrier or
    // cannot be reached. A goal outside the map throws std::out_of_range.
    std::optional<std::vector<engine::Vector3>> AStarFindWay(engine::Vector3 starPoint, engine::Vector3 targetPoint);

    // Cell values; std::out_of_range outside the map.
    bool Geteventpos(int32_t x, int32_t y) const;
    void Seteventpos(int32_t x, int32_t y, int32_t num);
    void Removeeventpos(int32_t x, int32_t y);

    // Cost from the start: the father's G plus 10 along a row or column, 14 diagonally.
    int32_t GetG(const MapPoint& p) const;
    // Manhattan distance times 10.
    int32_t GetH(const MapPoint& p, const MapPoint& targetPoint) const;
    // With iseventpot, only value 0 blocks; without, everything but 1 does.
    bool IsBar(int32_t x, int32_t y, bool iseventpot) const;
    // Value 0 always blocks; value 2 blocks unless iseventpot (the goal's own cell).
    bool IsBarnoevent(int32_t x, int32_t y, bool iseventpot) const;
    // The cell under a position in rectangle units (each quotient truncated toward zero).
    // Throws std::logic_error before the rectangle is set.
    std::shared_ptr<MapPoint> Findpointinvector(const MapPoint& pointinfo) const;

    Map map;
    // mapinfo[x][y], W columns of H cells.
    std::vector<std::vector<int32_t>> mapinfo;
    int32_t width = 0;
    int32_t heigth = 0;
    float CellW = 0;
    float CellH = 0;
    engine::Vector3 offset;
    // The search keeps its front and expanded cells in the scratch arrays below (same order
    // rules, no linear scans), so these stay empty between searches, as they always have.
    std::vector<std::shared_ptr<MapPoint>> open_List;
    std::vector<std::shared_ptr<MapPoint>> close_List;
    std::vector<engine::Vector3> way;

private:
    int32_t& Cell(int64_t x, int64_t y);
    int32_t Cell(int64_t x, int64_t y) const;
    void PrepareScratch();
    void Push(int32_t cell);
    void Expand(int64_t px, int64_t py, int32_t pG, int32_t pCell, int32_t tx, int32_t ty);
    void ClearLists();

    // Search scratch, one entry per cell; a cell belongs to the current search when its stamp
    // equals mSearch.
    struct Entry {
        int32_t f;
        uint32_t seq;
        int32_t cell;
    };
    std::vector<uint32_t> mStamp;
    std::vector<uint8_t> mClosed;
    std::vector<int32_t> mG, mH, mFather;
    std::vector<uint32_t> mSeq;
    std::vector<Entry> mOpen;  // binary heap on (F, entry order)
    uint32_t mSearch = 0;
    uint32_t mNextSeq = 0;
    int32_t mGoalCell = -1;
};

}  // namespace lumen
