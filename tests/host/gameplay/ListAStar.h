// The map search written out over plain lists, step by step as the path finder has always
// described it (linear scans, first match, ties to the earlier entry). NewAStar keeps its front
// in a heap instead; tests compare the two path for path, and the benchmark compares their speed.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vector3.h"
#include "host/gameplay/MapPoint.h"
#include "host/gameplay/NewAStar.h"

namespace gameplaytest {

// Finds a path by moving points from an open list to a closed one, lowest F first, until the
// target shows up in the open list. Costs and barrier tests come from the NewAStar passed in, so a
// differing path points to the order of the search. The map is held by reference: it must outlive
// this object, and edits to it show in the next search.
class ListAStar {
public:
    using PointPtr = std::shared_ptr<lumen::MapPoint>;

    explicit ListAStar(const lumen::NewAStar& map) : mMap(map) {}

    std::optional<std::vector<engine::Vector3>> FindWay(engine::Vector3 starPoint, engine::Vector3 targetPoint) {
        mOpen.clear();
        mClose.clear();
        auto s = std::make_shared<lumen::MapPoint>(int(starPoint.x), int(starPoint.y), 0, 0, nullptr);
        lumen::MapPoint t(int(targetPoint.x), int(targetPoint.y), 0, 0, nullptr);
        if (mMap.IsBar(t.x, t.y, true)) return std::nullopt;
        mOpen.push_back(s);
        // The search stops once the target enters the open list, not when it is taken from it; a
        // start equal to the target gives a one-cell path.
        while (!Find(mOpen, t.x, t.y)) {
            if (mOpen.empty()) return std::nullopt;
            size_t best = 0;
            // The strict comparison below keeps the earliest entry on a tie. From (1,1) to (2,2),
            // cells (1,2) and (2,1) both have F 20, and (1,2), added first, wins.
            for (size_t i = 1; i < mOpen.size(); ++i)
                if (mOpen[i]->GetF() < mOpen[best]->GetF()) best = i;
            PointPtr p = mOpen[best];
            // Erasing keeps the order of the rest, which later ties depend on; swapping with the
            // last entry would change paths.
            mOpen.erase(mOpen.begin() + best);
            mClose.push_back(p);
            Check(p, t);
        }
        std::vector<engine::Vector3> path;
        for (PointPtr p = Find(mOpen, t.x, t.y); p; p = p->fatherPoint) path.emplace_back(float(p->x), float(p->y), 0.0f);
        std::reverse(path.begin(), path.end());
        mOpen.clear();
        mClose.clear();
        return path;
    }

private:
    static PointPtr Find(const std::vector<PointPtr>& list, int x, int y) {
        for (const auto& p : list)
            if (p->x == x && p->y == y) return p;
        return nullptr;
    }

    void Check(const PointPtr& p, const lumen::MapPoint& t) {
        for (int i = p->x - 1; i <= p->x + 1; ++i) {
            for (int j = p->y - 1; j <= p->y + 1; ++j) {
                // Skips diagonals and the centre, leaving left, lower, upper and right neighbours
                // in that order.
                if ((i != p->x && j != p->y) || (i == p->x && j == p->y)) continue;
                if (i < mMap.map.star_X || i >= mMap.map.end_X || j < mMap.map.star_y || j >= mMap.map.end_y) continue;
                if (mMap.IsBarnoevent(i, j, i == t.x && j == t.y)) continue;
                if (Find(mClose, i, j)) continue;
                if (PointPtr e = Find(mOpen, i, j)) {
                    // A temporary point with p as father prices the route through p without
                    // touching the entry.
                    lumen::MapPoint step(e->x, e->y, 0, 0, p);
                    const int g = mMap.GetG(step);
                    if (g < e->G) {
                        // The entry keeps its place in the list, and so its rank in ties.
                        e->G = g;
                        e->fatherPoint = p;
                    }
                    continue;
                }
                auto n = std::make_shared<lumen::MapPoint>(i, j, 0, 0, p);
                n->G = mMap.GetG(*n);
                n->H = mMap.GetH(*n, t);
                mOpen.push_back(n);
            }
        }
    }

    const lumen::NewAStar& mMap;
    std::vector<PointPtr> mOpen, mClose;
};

}  // namespace gameplaytest
