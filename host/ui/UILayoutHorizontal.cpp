#include "host/ui/UILayoutHorizontal.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

namespace {
constexpr engine::Vector2 LEFT_MIDDLE{0, 0.5f};
}

void UILayoutHorizontal::Describe(engine::TypeBuilder<UILayoutHorizontal>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutHorizontal::spacing).Field("cellWidth", &UILayoutHorizontal::cellWidth);
}

std::string UILayoutHorizontal::SettingsFault() const { return layoutmath::PitchFault("cellWidth + spacing", Pitch()); }

void UILayoutHorizontal::ConfigureScroll() {
    mScroll->SetHorizontal(true);
    mScroll->SetVertical(false);
    layoutmath::Anchor(mContent.Get(), LEFT_MIDDLE);
}

int32_t UILayoutHorizontal::CalculateChindrenCount() {
    return layoutmath::RingItems(mScrollTrans->rect().width, Pitch(), 1);
}

int32_t UILayoutHorizontal::CalculateIndex(engine::Vector2 pos) {
    return layoutmath::ToIndex(std::fabs(std::trunc(pos.x / Pitch())));
}

float UILayoutHorizontal::CalculateExtents() { return static_cast<float>(Pitch() * 0.5 * ItemCount()); }

void UILayoutHorizontal::CalculateBounds() {
    engine::ui::RectTransform* content = mContent.Get();
    double width = Pitch() * Count() + padding.horizontal() - spacing;
    content->SetSizeDelta({static_cast<float>(width), content->sizeDelta().y});
}

void UILayoutHorizontal::ResetContent() {
    double p = Pitch();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        layoutmath::Anchor(item, LEFT_MIDDLE);
        item->SetAnchoredPosition({static_cast<float>(k * p + padding.left), static_cast<float>(-padding.top)});
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) content->SetAnchoredPosition({0, content->anchoredPosition().y});
    StopScroll();
}

void UILayoutHorizontal::RefreshContent() {
    double p = Pitch();
    int64_t n = ItemCount();
    double ring = 2 * (p * n * 0.5);
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        engine::Vector2 pos = item->anchoredPosition();
        int32_t idx = CalculateIndex(pos);
        if (idx >= count && Active(item)) {
            int64_t rings = layoutmath::RingsBack(idx, count, n);
            pos.x = static_cast<float>(pos.x - rings * ring);
            item->SetAnchoredPosition(pos);
            idx = CalculateIndex(pos);
        }
        UpdateItem(item, idx);
    });
}

void UILayoutHorizontal::UpdateContent() {
    double p = Pitch();
    double b = CalculateExtents();
    double ring = 2 * b;
    double c = CalculateCenter().x;
    double end = p * Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        double u = item->localPosition().x;
        double t = u + p / 2 - c;
        int64_t rings = 0;
        double dir = 0;
        if (t < -b) {
            dir = 1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) { return u + k * ring < end; });
        } else if (t > b) {
            dir = -1;
            rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) { return u - k * ring >= 0; });
        }
        if (rings == 0) return;
        engine::Vector3 local = item->localPosition();
        local.x = static_cast<float>(u + dir * rings * ring);
        item->SetLocalPosition(local);
        UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    });
}

}  // namespace lumen
