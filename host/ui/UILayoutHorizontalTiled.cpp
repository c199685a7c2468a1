#include "host/ui/UILayoutHorizontalTiled.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

namespace {
constexpr engine::Vector2 TOP_LEFT{0, 1};
}

void UILayoutHorizontalTiled::Describe(engine::TypeBuilder<UILayoutHorizontalTiled>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutHorizontalTiled::spacing)
        .Field("cellWidth", &UILayoutHorizontalTiled::cellWidth)
        .Field("cellHeight", &UILayoutHorizontalTiled::cellHeight)
        .Field("rowLimit", &UILayoutHorizontalTiled::rowLimit);
}

std::string UILayoutHorizontalTiled::SettingsFault() const {
    if (rowLimit < 1) return "rowLimit is " + std::to_string(rowLimit) + ", below 1";
    std::string fault = layoutmath::PitchFault("cellWidth + spacing.x", PitchX());
    return fault.empty() ? layoutmath::PitchFault("cellHeight + spacing.y", PitchY()) : fault;
}

void UILayoutHorizontalTiled::ConfigureScroll() {
    mScroll->SetHorizontal(true);
    mScroll->SetVertical(false);
    layoutmath::Anchor(mContent.Get(), TOP_LEFT);
}

int64_t UILayoutHorizontalTiled::RingEntries() const { return static_cast<int64_t>(rowLimit) * (ItemCount() / rowLimit); }

int32_t UILayoutHorizontalTiled::CalculateChindrenCount() {
    return layoutmath::RingItems(mScrollTrans->rect().width, PitchX(), rowLimit);
}

int32_t UILayoutHorizontalTiled::CalculateIndex(engine::Vector2 pos) {
    double row = std::fabs(std::trunc(pos.y / PitchY()));
    double col = std::trunc(pos.x / PitchX());
    return layoutmath::ToIndex(row + static_cast<double>(rowLimit) * col);
}

float UILayoutHorizontalTiled::CalculateExtents() {
    return static_cast<float>(PitchX() * 0.5 * static_cast<double>(ItemCount() / rowLimit));
}

void UILayoutHorizontalTiled::CalculateBounds() {
    double m = rowLimit;
    double cols = std::ceil(static_cast<double>(Count()) / m);
    double width = PitchX() * cols + padding.horizontal() - spacing.x;
    double height = PitchY() * m + padding.vertical() - spacing.y;
    mContent->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void UILayoutHorizontalTiled::ResetContent() {
    double px = PitchX(), py = PitchY();
    int32_t m = rowLimit;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        int32_t col = k / m, row = k - col * m;
        layoutmath::Anchor(item, TOP_LEFT);
        item->SetAnchoredPosition({static_cast<float>(px * col + padding.left), static_cast<float>(-py * row - padding.top)});
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) content->SetAnchoredPosition({0, content->anchoredPosition().y});
    StopScroll();
}

bool UILayoutHorizontalTiled::Recycle(engine::ui::RectTransform* item, double b, double c, bool fill) {
    double px = PitchX();
    double ring = 2 * b;
    int64_t count = Count();
    double cols = std::ceil(static_cast<double>(count) / rowLimit);
    engine::Vector3 local = item->localPosition();
    double x = local.x, y = local.y;
    double t = px / 2 + (x - c);
    int64_t rings = 0;
    double dir = 0;
    if (t < -b) {
        dir = 1;
        rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) {
            double moved = x + k * ring;
            return moved < px * cols && CalculateIndex({static_cast<float>(moved), static_cast<float>(y)}) < count;
        });
    } else if (t > b) {
        dir = -1;
        rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) { return x - k * ring >= 0; });
    }
    if (rings == 0) return false;
    local.x = static_cast<float>(x + dir * rings * ring);
    item->SetLocalPosition(local);
    if (fill) UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    return true;
}

void UILayoutHorizontalTiled::UpdateContent() {
    double b = CalculateExtents();
    double c = CalculateCenter().x;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) { Recycle(item, b, c, true); });
}

void UILayoutHorizontalTiled::RefreshContent() {
    double b = CalculateExtents();
    double c = CalculateCenter().x;
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        Recycle(item, b, c, false);
        int32_t idx = CalculateIndex(item->anchoredPosition());
        if (idx >= count && Active(item)) {
            engine::Vector3 local = item->localPosition();
            local.x = static_cast<float>(local.x - layoutmath::RingsBack(idx, count, RingEntries()) * 2 * b);
            item->SetLocalPosition(local);
            idx = CalculateIndex(item->anchoredPosition());
        }
        UpdateItem(item, idx);
    });
}

}  // namespace lumen
