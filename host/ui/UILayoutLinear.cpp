/*
 * Places list items along one axis and recycles them as it scrolls, with the axis sign folding
 * both growth directions into the same sums. An entry's index is read back from its item's
 * position, not stored, so an item must be moved before it is refilled. ResetContent lays the
 * items out from entry 0, UpdateContent moves those that drifted too far, and RefreshContent
 * refills items where they stand.
 */
#include "host/ui/UILayoutLinear.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

void UILayoutLinear::ConfigureScroll() {
    Axis a = LayoutAxis();
    mScroll->SetHorizontal(!a.vertical);
    mScroll->SetVertical(a.vertical);
    layoutmath::Anchor(mContent.Get(), a.anchor);
}

int32_t UILayoutLinear::CalculateChindrenCount() {
    auto window = mScrollTrans->rect();
    return layoutmath::RingItems(LayoutAxis().vertical ? window.height : window.width, Pitch(), 1);
}

// With a pitch of 100, entry 2 under a leading padding of 10 sits at 210 or -210, and truncation
// and fabs give 2 for both. The padding drops out this way while it is shorter than one pitch.
int32_t UILayoutLinear::CalculateIndex(engine::Vector2 pos) {
    return layoutmath::ToIndex(std::fabs(std::trunc(Along(LayoutAxis(), pos) / Pitch())));
}

float UILayoutLinear::CalculateExtents() { return static_cast<float>(Pitch() * 0.5 * ItemCount()); }

void UILayoutLinear::CalculateBounds() {
    engine::ui::RectTransform* content = mContent.Get();
    bool vertical = LayoutAxis().vertical;
    // Each entry brings one spacing but the last has no neighbour, so one comes off: ten cells of
    // 90 with gaps of 10 take 990 plus padding.
    double length = Pitch() * Count() + (vertical ? padding.vertical() : padding.horizontal()) - Spacing();
    engine::Vector2 size = content->sizeDelta();
    (vertical ? size.y : size.x) = static_cast<float>(length);
    content->SetSizeDelta(size);
}

void UILayoutLinear::ResetContent() {
    Axis a = LayoutAxis();
    double p = Pitch();
    // The first entry sits inside the padding on the side it grows from.
    double lead = !a.vertical ? padding.left : a.sign < 0 ? padding.top : padding.bottom;
    double across = a.vertical ? padding.left : -padding.top;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        double along = a.sign < 0 ? -k * p - lead : k * p + lead;
        layoutmath::Anchor(item, a.anchor);
        engine::Vector2 pos = a.vertical ? engine::Vector2{static_cast<float>(across), static_cast<float>(along)}
                                         : engine::Vector2{static_cast<float>(along), static_cast<float>(across)};
        item->SetAnchoredPosition(pos);
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) {
        engine::Vector2 start = content->anchoredPosition();
        (a.vertical ? start.y : start.x) = 0;
        content->SetAnchoredPosition(start);
    }
    StopScroll();
}

void UILayoutLinear::RefreshContent() {
    Axis a = LayoutAxis();
    double p = Pitch();
    int64_t n = ItemCount();
    double ring = 2 * (p * n * 0.5);
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        engine::Vector2 pos = item->anchoredPosition();
        int32_t idx = CalculateIndex(pos);
        // With 10 entries and 6 items, an item at index 14 goes back one ring to entry 8.
        if (idx >= count && Active(item)) {
            // Back toward entry 0 by as many rings as it takes to reach an entry that exists.
            int64_t rings = layoutmath::RingsBack(idx, count, n);
            float& along = a.vertical ? pos.y : pos.x;
            along = static_cast<float>(along + (-a.sign) * rings * ring);
            item->SetAnchoredPosition(pos);
            idx = CalculateIndex(pos);
        }
        UpdateItem(item, idx);
    });
}

void UILayoutLinear::UpdateContent() {
    Axis a = LayoutAxis();
    double p = Pitch();
    double b = CalculateExtents();
    double ring = 2 * b;
    double c = Along(a, CalculateCenter());
    double end = p * Count();
    bool down = a.sign < 0;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        double u = Along(a, item->localPosition());
        // t is the distance from the window's centre to the cell's centre, half a pitch from u in
        // the direction of growth. In a horizontal list with pitch 100, six items and c = 450, an
        // item at 0 has t = -400, below -b = -300, and jumps one ring to 600. With only six
        // entries, end is 600 as well, and the item stays.
        double t = down ? u - p / 2 - c : u + p / 2 - c;
        int64_t rings = 0;
        double dir = 0;
        if (t < -b) {
            dir = 1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) {
                double moved = u + k * ring;
                return down ? moved <= 0 : moved < end;
            });
        } else if (t > b) {
            dir = -1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) {
                double moved = u - k * ring;
                return down ? moved > -end : moved >= 0;
            });
        }
        // An item that did not move still shows its entry, so it is not refilled.
        if (rings == 0) return;
        engine::Vector3 local = item->localPosition();
        (a.vertical ? local.y : local.x) = static_cast<float>(u + dir * rings * ring);
        item->SetLocalPosition(local);
        UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    });
}

}  // namespace lumen
