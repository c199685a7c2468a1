// render: the pixels in which two frames' draw lists differ, as a few rectangles. A pixel that
// no unmatched call touches sees the same calls in the same order in both lists, so it keeps
// its colour: only the rectangles need drawing (and showing) again.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/RectInt.h"

namespace engine::render {

class DrawList;

class Damage {
public:
    // At most this many rectangles: past it the two that waste least merge.
    static constexpr int MAX_RECTS = 8;

    explicit Damage(RectInt frame = {}) : mFrame(frame) {}
    // Adds the part of `r` inside the frame, merging it with rectangles it overlaps or nearly
    // touches.
    void Add(RectInt r);
    void AddAll() { Add(mFrame); }
    bool empty() const { return mRects.empty(); }
    const std::vector<RectInt>& rects() const { return mRects; }
    int64_t area() const;
    RectInt frame() const { return mFrame; }

    // The pixels of `frame` that `next` draws otherwise than `shown`: the places of the calls
    // of each list that the other lacks, matched in order.
    static Damage Between(const DrawList& shown, const DrawList& next, RectInt frame);

private:
    RectInt mFrame;
    std::vector<RectInt> mRects;  // disjoint enough; never overlapping after Add's merges
};

}  // namespace engine::render
