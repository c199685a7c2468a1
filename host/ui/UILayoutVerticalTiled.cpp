#include "host/ui/UILayoutVerticalTiled.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

namespace {
constexpr engine::Vector2 TOP_LEFT{0, 1};
}

void UILayoutVerticalTiled::Describe(engine::TypeBuilder<UILayoutVerticalTiled>& t) {
    DescribeBase(t);
    t.Field("spacing", &UILayoutVerticalTiled::spacing)
        .Field("cellWidth", &UILayoutVerticalTiled::cellWidth)
        .Field("cellHeight", &UILayoutVerticalTiled::cellHeight)
        .Field("columnLimit", &UILayoutVerticalTiled::columnLimit);
}

std::string UILayoutVerticalTiled::SettingsFault() const {
    if (columnLimit < 1) return "columnLimit is " + std::to_string(columnLimit) + ", below 1";
    std::string fault = layoutmath::PitchFault("cellWidth + spacing.x", PitchX());
    return fault.empty() ? layoutmath::PitchFault("cellHeight + spacing.y", PitchY()) : fault;
}

void UILayoutVerticalTiled::ConfigureScroll() {
    mScroll->SetHorizontal(false);
    mScroll->SetVertical(true);
    layoutmath::Anchor(mContent.Get(), TOP_LEFT);
}

int64_t UILayoutVerticalTiled::RingEntries() const { return static_cast<int64_t>(columnLimit) * (ItemCount() / columnLimit); }

int32_t UILayoutVerticalTiled::CalculateChindrenCount() {
    return layoutmath::RingItems(mScrollTrans->rect().height, PitchY(), columnLimit);
}

int32_t UILayoutVerticalTiled::CalculateIndex(engine::Vector2 pos) {
    double col = std::trunc(pos.x / PitchX());
    double row = std::fabs(std::trunc(pos.y / PitchY()));
    return layoutmath::ToIndex(col + static_cast<double>(columnLimit) * row);
}

float UILayoutVerticalTiled::CalculateExtents() {
    return static_cast<float>(PitchY() * 0.5 * static_cast<double>(ItemCount() / columnLimit));
}

void UILayoutVerticalTiled::CalculateBounds() {
    double m = columnLimit;
    double rows = std::ceil(static_cast<double>(Count()) / m);
    double width = PitchX() * m + padding.horizontal() - spacing.x;
    double height = PitchY() * rows + padding.vertical() - spacing.y;
    mContent->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void UILayoutVerticalTiled::ResetContent() {
    double px = PitchX(), py = PitchY();
    int32_t m = columnLimit;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        int32_t row = k / m, col = k - row * m;
        layoutmath::Anchor(item, TOP_LEFT);
        item->SetAnchoredPosition({static_cast<float>(px * col + padding.left), static_cast<float>(-py * row - padding.top)});
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    StopScroll();
}

bool UILayoutVerticalTiled::Recycle(engine::ui::RectTransform* item, double b, double c, bool fill) {
    double py = PitchY();
    double ring = 2 * b;
    int64_t count = Count();
    double rows = std::ceil(static_cast<double>(count) / columnLimit);
    engine::Vector3 local = item->localPosition();
    double x = local.x, y = local.y;
    double t = y - c - py / 2;
    auto indexAt = [&](double movedY) { return CalculateIndex({static_cast<float>(x), static_cast<float>(movedY)}); };
    int64_t rings = 0;
    double dir = 0;
    if (t < -b) {
        dir = 1;
        rings = LargestFittingRings(RingsToCover(t, ring), [&](int64_t k) { return y + k * ring <= 0; });
    } else if (t > b) {
        dir = -1;
        // Refilling moves only items whose new cell holds an entry; the refresh pass asks the same
        // of the cell the item is in now and leaves the rest to its out-of-range step.
        bool here = fill || indexAt(y) < count;
        rings = here ? LargestFittingRings(RingsToCover(t, ring),
                                           [&](int64_t k) {
                                               double moved = y - k * ring;
                                               return moved > -py * rows && (!fill || indexAt(moved) < count);
                                           })
                     : 0;
    }
    if (rings == 0) return false;
    local.y = static_cast<float>(y + dir * rings * ring);
    item->SetLocalPosition(local);
    if (fill) UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    return true;
}

void UILayoutVerticalTiled::UpdateContent() {
    double b = PitchY() * ItemCount() * 0.5 / columnLimit;
    double c = CalculateCenter().y;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) { Recycle(item, b, c, true); });
}

void UILayoutVerticalTiled::RefreshContent() {
    double b = CalculateExtents();
    double c = CalculateCenter().y;
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        Recycle(item, b, c, false);
        int32_t idx = CalculateIndex(item->anchoredPosition());
        if (idx >= count && Active(item)) {
            engine::Vector3 local = item->localPosition();
            local.y = static_cast<float>(local.y + layoutmath::RingsBack(idx, count, RingEntries()) * 2 * b);
            item->SetLocalPosition(local);
            idx = CalculateIndex(item->anchoredPosition());
        }
        UpdateItem(item, idx);
    });
}

}  // namespace lumen
