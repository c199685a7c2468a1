/*
 * Lays entries out by index: Slot turns a position in `childs` into a local position, which new
 * entries take at once and surviving entries glide to after a removal. Refresh animates the
 * removed entries out, erases them from `childs`, then moves the rest to their new slots.
 */
#include "host/ui/LMElasticList.h"

#include <algorithm>
#include <string>

#include "engine/core/DelayedDestroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "host/core/UtilLog.h"

namespace LM_Game {

using engine::tween::Tweens;

// With width 90 entries are 100 apart, so slot 2 lies at -200 on the chosen axis.
engine::Vector3 LMElasticList::Slot(int32_t i) const {
    auto offset = static_cast<float>(-(width + GAP) * i);
    return isHorizontal ? engine::Vector3{offset, 0, 0} : engine::Vector3{0, offset, 0};
}

void LMElasticList::AddToStart(const std::vector<engine::Transform*>& ts, int32_t childWidth, bool horizontal) {
    Clean();
    width = childWidth;
    isHorizontal = horizontal;
    AddToList(ts);
}

void LMElasticList::AddToList(const std::vector<engine::Transform*>& ts) {
    for (engine::Transform* t : ts) {
        // The size before the append is the new entry's index. A null transform is still stored,
        // so it keeps a slot of its own.
        if (t) t->SetLocalPosition(Slot(static_cast<int32_t>(childs.size())));
        childs.emplace_back(t);
    }
}

void LMElasticList::Refresh(const std::vector<int32_t>& pos) {
    std::vector<int32_t> removed;
    std::string skipped;
    for (int32_t p : pos) {
        bool outside = p < 0 || static_cast<size_t>(p) >= childs.size();
        if (outside || std::find(removed.begin(), removed.end(), p) != removed.end()) {
            skipped += (skipped.empty() ? "" : ", ") + std::to_string(p);
            continue;
        }
        // Nothing is erased inside this loop, so every position in `pos` refers to the list as it
        // was on entry.
        DestroyChild(childs[static_cast<size_t>(p)].Get());
        removed.push_back(p);
    }
    if (!skipped.empty())
        lumen::Util::LogWarning("LMElasticList.Refresh: skipped positions " + skipped + " of " +
                                std::to_string(childs.size()) + " entries (repeated or outside the list)");
    std::sort(removed.begin(), removed.end());
    // Erasing from the highest position down keeps the lower ones valid: for 1 and 3, entry 3 goes
    // first and entry 1 has not shifted.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) childs.erase(childs.begin() + *it);
    for (size_t i = 0; i < childs.size(); ++i) MoveChild(childs[i].Get(), static_cast<int32_t>(i));
}

void LMElasticList::DestroyChild(engine::Transform* t) {
    if (!t) return;
    Tweens::LocalMove(t, t->localPosition() + engine::Vector3{0, -100, 0}, moveTime);
    Tweens::Scale(t, {0, 0, 0}, moveTime);
    // The delay leaves the default 0.3 second tweens time to finish; a moveTime above
    // DESTROY_DELAY would be cut short.
    engine::Destroy(t->gameObject(), DESTROY_DELAY);
}

void LMElasticList::MoveChild(engine::Transform* t, int32_t i) {
    if (!t) return;
    Tweens::LocalMove(t, Slot(i), moveTime);
}

void LMElasticList::Clean() {
    for (const auto& c : childs)
        if (c) engine::Destroy(c->gameObject());
    childs.clear();
}

}  // namespace LM_Game
