#include "engine/render/Damage.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/DrawList.h"

namespace engine::render {
namespace {

// Merging two rectangles is worth it when their union draws little more than they do apart:
// every rectangle costs a pass over the list and an upload of its own.
bool WorthMerging(const RectInt& a, const RectInt& b) {
    if (a.Overlaps(b)) return true;
    const int64_t u = a.Union(b).area();
    return u - a.area() - b.area() <= std::max<int64_t>(4096, u / 4);
}

}  // namespace

void Damage::Add(RectInt r) {
    r = r.Intersect(mFrame);
    if (r.empty()) return;
    // Grows `r` over every rectangle it should absorb, until none is left.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < mRects.size(); ++i) {
            if (!WorthMerging(mRects[i], r)) continue;
            r = r.Union(mRects[i]);
            mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    mRects.push_back(r);
    while (mRects.size() > MAX_RECTS) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < mRects.size(); ++i)
            for (size_t j = i + 1; j < mRects.size(); ++j) {
                const int64_t waste = mRects[i].Union(mRects[j]).area() - mRects[i].area() - mRects[j].area();
                if (waste < best) best = waste, bi = i, bj = j;
            }
        RectInt u = mRects[bi].Union(mRects[bj]);
        mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(bj));
        mRects.erase(mRects.begin() + static_cast<std::ptrdiff_t>(bi));
        Add(u);  // may absorb others in turn
    }
}

int64_t Damage::area() const {
    int64_t a = 0;
    for (const RectInt& r : mRects) a += r.area();
    return a;
}

Damage Damage::Between(const DrawList& shown, const DrawList& next, RectInt frame) {
    Damage d(frame);
    const auto& a = shown.calls();
    const auto& b = next.calls();
    // The calls alike at both ends (a screen where little moves has nearly all of them there).
    size_t head = 0;
    while (head < a.size() && head < b.size() && DrawList::SameCall(shown, a[head], next, b[head])) ++head;
    size_t ta = a.size(), tb = b.size();
    while (ta > head && tb > head && DrawList::SameCall(shown, a[ta - 1], next, b[tb - 1])) --ta, --tb;
    if (head == ta && head == tb) return d;
    // In between, each call of `next` matches the first like call of `shown` after the last
    // match: any matching in order will do (see the header), this one is linear for the usual
    // case of a few calls that moved.
    std::unordered_map<uint64_t, std::vector<size_t>> byDigest;
    for (size_t i = head; i < ta; ++i) byDigest[a[i].digest].push_back(i);
    std::vector<bool> matchedA(ta - head, false);
    size_t after = head;  // calls of `shown` before this are used or passed
    for (size_t j = head; j < tb; ++j) {
        bool matched = false;
        auto it = byDigest.find(b[j].digest);
        if (it != byDigest.end()) {
            auto& at = it->second;
            auto k = std::lower_bound(at.begin(), at.end(), after);
            for (; k != at.end(); ++k)
                if (DrawList::SameCall(shown, a[*k], next, b[j])) break;
            if (k != at.end()) {
                matchedA[*k - head] = true;
                after = *k + 1;
                matched = true;
            }
        }
        if (!matched) d.Add(b[j].bounds);
    }
    for (size_t i = head; i < ta; ++i)
        if (!matchedA[i - head]) d.Add(a[i].bounds);
    return d;
}

}  // namespace engine::render
