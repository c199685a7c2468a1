/*
 * Finds routes on a grid with A* and converts between cells and positions in a rectangle centred
 * on the origin. The constructor fills mapinfo, where 0 is blocked, 1 is free and other values
 * mark events; SetMapWidthAndHeigth has to run before the position methods are used. AStarFindWay
 * readies the scratch arrays with PrepareScratch, then pops the cheapest open cell and lets Expand
 * add its neighbours through Push until the goal turns up, and follows the mFather links back.
 * Those arrays are members, so one object can run only one search at a time.
 */
#include "host/gameplay/NewAStar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "host/gameplay/MapText.h"

namespace lumen {
namespace {

constexpr int32_t STRAIGHT = 10;
// Roughly 10 times the square root of 2. Only GetG uses it; Expand steps along the sides at
// STRAIGHT.
constexpr int32_t DIAGONAL = 14;

// Truncation toward zero as the scripts' vectors have always been read; values beyond the
// int32 range (and NaN) saturate instead of being undefined.
int32_t Trunc(float v) {
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    // As a float this literal rounds up to 2147483648, so what passes is at most 2147483520 and
    // the cast below stays in range.
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Order of the open list: lower F first, then the cell that entered it first.
bool Later(const auto& a, const auto& b) { return a.f != b.f ? a.f > b.f : a.seq > b.seq; }

// Keeps the low 32 bits, so a sum past the int32 range wraps, 2147483648 to -2147483648, where
// int32 arithmetic would be undefined.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

NewAStar::NewAStar(std::string_view mapdata) {
    MapText text = MapText::Parse(mapdata);
    map.end_X = text.width;
    map.end_y = text.height;
    // Cells the text does not list stay 0, which is blocked here, while AStar creates such cells
    // free.
    mapinfo.assign(text.width, std::vector<int32_t>(text.height, 0));
    for (size_t x = 0; x < text.columns.size(); ++x)
        for (size_t y = 0; y < text.columns[x].size(); ++y) mapinfo[x][y] = text.columns[x][y];
}

int32_t& NewAStar::Cell(int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= int64_t(mapinfo.size()) || y >= int64_t(mapinfo[x].size()))
        throw std::out_of_range("cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the map");
    return mapinfo[x][y];
}

int32_t NewAStar::Cell(int64_t x, int64_t y) const { return const_cast<NewAStar*>(this)->Cell(x, y); }

void NewAStar::SetMapWidthAndHeigth(int32_t _w, int32_t _h) {
    width = _w;
    heigth = _h;
    CellW = static_cast<float>(_w) / static_cast<float>(map.end_X);
    CellH = static_cast<float>(_h) / static_cast<float>(map.end_y);
    // Puts column 0 half a cell inside the negative edge: with _w = 200 and 10 columns, CellW is
    // 20 and offset.x is -90, so GetPosition places column 0 at -90 and column 9 at 90.
    offset = engine::Vector3(-_w * 0.5f + CellW * 0.5f, -_h * 0.5f + CellH * 0.5f, 0);
}

engine::Vector3 NewAStar::GetPosition(engine::Vector3 point) const {
    return {point.x * CellW + offset.x, point.y * CellH + offset.y, offset.z};
}

engine::Vector3 NewAStar::IsBarAndGetPosition(engine::Vector3 point) const {
    // A z of 1 marks a blocked cell; ordinary positions carry offset.z, which SetMapWidthAndHeigth
    // sets to 0. A point off the map throws in Cell.
    if (IsBar(Trunc(point.x), Trunc(point.y), true)) return {0, 0, 1};
    return GetPosition(point);
}

engine::Vector2 NewAStar::GetMapEndPos() const { return {static_cast<float>(map.end_X), static_cast<float>(map.end_y)}; }

bool NewAStar::Geteventpos(int32_t x, int32_t y) const {
    const int32_t v = Cell(x, y);
    return v != 0 && v != 1;
}

void NewAStar::Seteventpos(int32_t x, int32_t y, int32_t num) { Cell(x, y) = num; }

void NewAStar::Removeeventpos(int32_t x, int32_t y) { Cell(x, y) = 1; }

int32_t NewAStar::GetG(const MapPoint& p) const {
    const MapPoint* father = p.fatherPoint.get();
    if (!father) return 0;
    const int32_t step = (p.x == father->x || p.y == father->y) ? STRAIGHT : DIAGONAL;
    return Wrap(int64_t(father->G) + step);
}

int32_t NewAStar::GetH(const MapPoint& p, const MapPoint& targetPoint) const {
    const int64_t d = std::llabs(int64_t(targetPoint.x) - p.x) + std::llabs(int64_t(targetPoint.y) - p.y);
    return Wrap(d * STRAIGHT);
}

bool NewAStar::IsBar(int32_t x, int32_t y, bool iseventpot) const {
    const int32_t v = Cell(x, y);
    return iseventpot ? v == 0 : v != 1;
}

bool NewAStar::IsBarnoevent(int32_t x, int32_t y, bool iseventpot) const {
    const int32_t v = Cell(x, y);
    if (v == 0) return true;
    // Without the flag only event value 2 blocks, so a 3 is passable here, whereas IsBar without
    // the flag blocks everything but 1.
    return !iseventpot && v == 2;
}

std::shared_ptr<MapPoint> NewAStar::Findpointinvector(const MapPoint& pointinfo) const {
    if (CellW == 0 || CellH == 0) throw std::logic_error("Findpointinvector: the map rectangle is not set");
    return std::make_shared<MapPoint>(Trunc(pointinfo.x / CellW), Trunc(pointinfo.y / CellH), 0, 0, nullptr);
}

void NewAStar::PrepareScratch() {
    // The scratch arrays index cells as x * H + y, which needs every column H cells tall.
    for (const auto& column : mapinfo)
        if (column.size() != mapinfo[0].size()) throw std::logic_error("NewAStar: the columns of mapinfo differ in height");
    const size_t cells = mapinfo.empty() ? 0 : mapinfo.size() * mapinfo[0].size();
    // The arrays are rebuilt only when the cell count changes. Otherwise the new search number
    // makes the old stamps stale, which spares clearing them each time and also covers a reshaped
    // map with the same count, such as 2 x 6 turned into 3 x 4.
    if (mStamp.size() != cells) {
        mStamp.assign(cells, 0);
        mClosed.assign(cells, 0);
        mG.assign(cells, 0);
        mH.assign(cells, 0);
        mFather.assign(cells, -1);
        mSeq.assign(cells, 0);
        mSearch = 0;
    }
    if (++mSearch == 0) {  // the stamps wrapped: forget every earlier search
        std::fill(mStamp.begin(), mStamp.end(), 0);
        mSearch = 1;
    }
    mOpen.clear();
    mNextSeq = 0;
    mGoalCell = -1;
}

void NewAStar::Push(int32_t cell) {
    // Reads mG, mH and mSeq, so callers set them first. A cell pushed again with a lower G leaves
    // its older entry in the heap; AStarFindWay drops that one when it surfaces, because its F no
    // longer matches.
    mOpen.push_back({Wrap(int64_t(mG[cell]) + mH[cell]), mSeq[cell], cell});
    std::push_heap(mOpen.begin(), mOpen.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
}

// Neighbours in the order the search has always visited them: left, down, up, right.
void NewAStar::Expand(int64_t px, int64_t py, int32_t pG, int32_t pCell, int32_t tx, int32_t ty) {
    static constexpr int DX[4] = {-1, 0, 0, 1};
    static constexpr int DY[4] = {0, -1, 1, 0};
    const int64_t columnHeight = mapinfo.empty() ? 0 : int64_t(mapinfo[0].size());
    for (int k = 0; k < 4; ++k) {
        const int64_t i = px + DX[k], j = py + DY[k];
        if (i < map.star_X || i >= map.end_X || j < map.star_y || j >= map.end_y) continue;
        const bool isGoal = i == tx && j == ty;
        const int32_t v = Cell(i, j);
        // A cell of event value 2 can be entered only as the goal; other event values are walked
        // through like free cells.
        if (v == 0 || (!isGoal && v == 2)) continue;
        const int32_t cell = static_cast<int32_t>(i * columnHeight + j);
        if (mStamp[cell] == mSearch) {
            if (mClosed[cell]) continue;
            // Already in the front: a cheaper way keeps its place in the list.
            const int32_t g = pG + STRAIGHT;
            if (g < mG[cell]) {
                mG[cell] = g;
                mFather[cell] = pCell;
                Push(cell);
            }
            continue;
        }
        mStamp[cell] = mSearch;
        mClosed[cell] = 0;
        mG[cell] = pG + STRAIGHT;
        mH[cell] = Wrap((std::llabs(tx - i) + std::llabs(ty - j)) * STRAIGHT);
        mFather[cell] = pCell;
        mSeq[cell] = mNextSeq++;
        Push(cell);
        if (isGoal) {
            // The search ends when the goal joins the front; nothing later in this expansion
            // can change its father.
            mGoalCell = cell;
            return;
        }
    }
}

void NewAStar::ClearLists() {
    way.clear();
    open_List.clear();
    close_List.clear();
}

std::optional<std::vector<engine::Vector3>> NewAStar::AStarFindWay(engine::Vector3 starPoint, engine::Vector3 targetPoint) {
    ClearLists();
    const int32_t sx = Trunc(starPoint.x), sy = Trunc(starPoint.y);
    const int32_t tx = Trunc(targetPoint.x), ty = Trunc(targetPoint.y);
    // A target outside the map throws here; a blocked one gives no route. The start is not tested,
    // so a search may set out from a blocked cell.
    if (IsBar(tx, ty, true)) return std::nullopt;
    if (sx == tx && sy == ty) return std::vector<engine::Vector3>{{float(sx), float(sy), 0}};

    PrepareScratch();
    const int64_t columnHeight = mapinfo.empty() ? 0 : int64_t(mapinfo[0].size());
    const bool startInside = sx >= 0 && sy >= 0 && sx < int64_t(mapinfo.size()) && sy < columnHeight;
    const auto order = [](const Entry& a, const Entry& b) { return Later(a, b); };
    if (startInside) {
        const int32_t cell = static_cast<int32_t>(sx * columnHeight + sy);
        mStamp[cell] = mSearch;
        mClosed[cell] = 0;
        mG[cell] = 0;
        mH[cell] = 0;
        mFather[cell] = -1;
        mSeq[cell] = mNextSeq++;
        Push(cell);
    } else {
        // A start off the map is the first cell expanded; only its neighbours on the map count.
        Expand(sx, sy, 0, -1, tx, ty);
    }

    // Stopping as soon as the goal joins the front still gives a shortest route: the neighbour
    // just popped has the lowest F, and its H is 10, so the goal's cost equals that F.
    while (mGoalCell < 0) {
        int32_t p = -1;
        while (!mOpen.empty()) {
            std::pop_heap(mOpen.begin(), mOpen.end(), order);
            const Entry e = mOpen.back();
            mOpen.pop_back();
            if (!mClosed[e.cell] && e.f == mG[e.cell] + mH[e.cell]) {
                p = e.cell;
                break;
            }
        }
        if (p < 0) {
            ClearLists();
            return std::nullopt;
        }
        mClosed[p] = 1;
        Expand(p / columnHeight, p % columnHeight, mG[p], p, tx, ty);
    }

    std::vector<engine::Vector3> path;
    for (int32_t cell = mGoalCell;;) {
        const int64_t x = cell / columnHeight, y = cell % columnHeight;
        path.emplace_back(float(x), float(y), 0.0f);
        if (mFather[cell] < 0) {
            // mFather is -1 both for the start cell and for cells reached straight from a start
            // off the map; only in the second case do the coordinates differ, and the start has to
            // be added.
            if (x != sx || y != sy) path.emplace_back(float(sx), float(sy), 0.0f);
            break;
        }
        cell = mFather[cell];
    }
    std::reverse(path.begin(), path.end());
    ClearLists();
    return path;
}

}  // namespace lumen
