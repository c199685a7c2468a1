#include "host/ui/UILayoutVertical.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

void UILayoutVertical::Describe(engine::TypeBuilder<UILayoutVertical>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutVertical::spacing)
        .Field("cellHeight", &UILayoutVertical::cellHeight)
        .Field("istop", &UILayoutVertical::istop);
}

std::string UILayoutVertical::SettingsFault() const { return layoutmath::PitchFault("cellHeight + spacing", Pitch()); }

void UILayoutVertical::ConfigureScroll() {
    mScroll->SetHorizontal(false);
    mScroll->SetVertical(true);
    layoutmath::Anchor(mContent.Get(), Anchor());
}

int32_t UILayoutVertical::CalculateChindrenCount() {
    return layoutmath::RingItems(mScrollTrans->rect().height, Pitch(), 1);
}

int32_t UILayoutVertical::CalculateIndex(engine::Vector2 pos) {
    return layoutmath::ToIndex(std::fabs(std::trunc(pos.y / Pitch())));
}

float UILayoutVertical::CalculateExtents() { return static_cast<float>(Pitch() * 0.5 * ItemCount()); }

void UILayoutVertical::CalculateBounds() {
    engine::ui::RectTransform* content = mContent.Get();
    double height = Pitch() * Count() + padding.vertical() - spacing;
    content->SetSizeDelta({content->sizeDelta().x, static_cast<float>(height)});
}

void UILayoutVertical::ResetContent() {
    double p = Pitch();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        double y = istop ? -k * p - padding.top : k * p + padding.bottom;
        layoutmath::Anchor(item, Anchor());
        item->SetAnchoredPosition({static_cast<float>(padding.left), static_cast<float>(y)});
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    StopScroll();
}

void UILayoutVertical::RefreshContent() {
    double p = Pitch();
    int64_t n = ItemCount();
    double ring = 2 * (p * n * 0.5);
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        engine::Vector2 pos = item->anchoredPosition();
        int32_t idx = CalculateIndex(pos);
        if (idx >= count && Active(item)) {
            // Back toward entry 0 by as many rings as it takes to reach an entry that exists.
            int64_t rings = layoutmath::RingsBack(idx, count, n);
            pos.y = static_cast<float>(pos.y + (istop ? 1 : -1) * rings * ring);
            item->SetAnchoredPosition(pos);
            idx = CalculateIndex(pos);
        }
        UpdateItem(item, idx);
    });
}

void UILayoutVertical::UpdateContent() {
    double p = Pitch();
    double b = CalculateExtents();
    double ring = 2 * b;
    double c = CalculateCenter().y;
    double end = p * Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        double u = item->localPosition().y;
        double t = istop ? u - p / 2 - c : u + p / 2 - c;
        int64_t rings = 0;
        double dir = 0;
        if (t < -b) {
            dir = 1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) {
                double moved = u + k * ring;
                return istop ? moved <= 0 : moved < end;
            });
        } else if (t > b) {
            dir = -1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) {
                double moved = u - k * ring;
                return istop ? moved > -end : moved >= 0;
            });
        }
        if (rings == 0) return;
        engine::Vector3 local = item->localPosition();
        local.y = static_cast<float>(u + dir * rings * ring);
        item->SetLocalPosition(local);
        UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    });
}

}  // namespace lumen
