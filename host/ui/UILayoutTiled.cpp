/*
 * Places and recycles the cells of a grid along the axis LayoutAxis() names. The entry an item
 * shows is worked out from its position by CalculateIndex, so an item is moved first and filled
 * afterwards. ResetContent lays the ring out from entry 0, UpdateContent shifts strayed items
 * through Recycle and fills just those, and RefreshContent fills the whole ring at the current
 * scroll position. The sums divide by Limit() and the pitches, so SettingsFault has to pass before
 * they run.
 */
#include "host/ui/UILayoutTiled.h"

#include <cmath>

#include "host/ui/LayoutMath.h"

namespace lumen {

namespace {
constexpr engine::Vector2 TOP_LEFT{0, 1};
}

std::string UILayoutTiled::SettingsFault() const {
    int32_t limit = Limit();
    if (limit < 1) return std::string(LayoutAxis().limitName) + " is " + std::to_string(limit) + ", below 1";
    std::string fault = layoutmath::PitchFault("cellWidth + spacing.x", PitchX());
    return fault.empty() ? layoutmath::PitchFault("cellHeight + spacing.y", PitchY()) : fault;
}

void UILayoutTiled::ConfigureScroll() {
    bool vertical = LayoutAxis().vertical;
    mScroll->SetHorizontal(!vertical);
    mScroll->SetVertical(vertical);
    layoutmath::Anchor(mContent.Get(), TOP_LEFT);
}

int64_t UILayoutTiled::RingEntries() const { return static_cast<int64_t>(Limit()) * (ItemCount() / Limit()); }

int32_t UILayoutTiled::CalculateChindrenCount() {
    auto window = mScrollTrans->rect();
    bool vertical = LayoutAxis().vertical;
    return layoutmath::RingItems(vertical ? window.height : window.width, vertical ? PitchY() : PitchX(), Limit());
}

// Truncation drops the padding as long as it is smaller than a pitch. With a limit of 3 and
// pitches of 100, a vertical cell at (210, -410) is column 2, row 4, so entry 2 + 3 * 4 = 14; fabs
// is needed because y falls as rows go down.
int32_t UILayoutTiled::CalculateIndex(engine::Vector2 pos) {
    double col = std::trunc(pos.x / PitchX());
    double row = std::fabs(std::trunc(pos.y / PitchY()));
    double limit = Limit();
    return layoutmath::ToIndex(LayoutAxis().vertical ? col + limit * row : row + limit * col);
}

float UILayoutTiled::CalculateExtents() {
    double pitch = LayoutAxis().vertical ? PitchY() : PitchX();
    return static_cast<float>(pitch * 0.5 * static_cast<double>(ItemCount() / Limit()));
}

void UILayoutTiled::CalculateBounds() {
    double m = Limit();
    double lines = std::ceil(static_cast<double>(Count()) / m);
    bool vertical = LayoutAxis().vertical;
    engine::Vector2 gap = Spacing();
    // A pitch includes the gap after its cell, so one gap comes off: 7 entries, 3 across, with
    // height 90 and gap 10 make 3 rows and 300 - 10 = 290 plus padding.
    double width = PitchX() * (vertical ? m : lines) + padding.horizontal() - gap.x;
    double height = PitchY() * (vertical ? lines : m) + padding.vertical() - gap.y;
    mContent->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
}

void UILayoutTiled::ResetContent() {
    double px = PitchX(), py = PitchY();
    int32_t m = Limit();
    bool vertical = LayoutAxis().vertical;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t k) {
        int32_t line = k / m, cross = k - line * m;
        int32_t row = vertical ? line : cross, col = vertical ? cross : line;
        layoutmath::Anchor(item, TOP_LEFT);
        item->SetAnchoredPosition(
            {static_cast<float>(px * col + padding.left), static_cast<float>(-py * row - padding.top)});
        UpdateItem(item, k);
    });
    engine::ui::RectTransform* content = mContent.Get();
    if (content) {
        engine::Vector2 start = content->anchoredPosition();
        (vertical ? start.y : start.x) = 0;
        content->SetAnchoredPosition(start);
    }
    StopScroll();
}

bool UILayoutTiled::Recycle(engine::ui::RectTransform* item, double b, double c, bool fill) {
    Axis a = LayoutAxis();
    double p = a.vertical ? PitchY() : PitchX();
    double ring = 2 * b;
    int64_t count = Count();
    double lines = std::ceil(static_cast<double>(count) / Limit());
    engine::Vector3 local = item->localPosition();
    double x = local.x, y = local.y;
    double u = a.vertical ? y : x;
    // Distance from the window's centre to the middle of the cell, which lies half a pitch below u
    // when lines grow down and half a pitch right of it otherwise.
    double t = a.sign < 0 ? u - c - p / 2 : p / 2 + (u - c);
    auto indexAt = [&](double moved) {
        engine::Vector2 at{static_cast<float>(a.vertical ? x : moved), static_cast<float>(a.vertical ? moved : y)};
        return CalculateIndex(at);
    };
    // Toward the start the item may go as far as entry 0's line; toward the end no further than
    // the last line and only into a cell that holds an entry. The vertical grid asks that of the
    // new cell only when refilling, and on the refresh pass moves only items whose present cell
    // holds an entry, leaving the rest to the refresh's out-of-range step.
    auto towardStart = [&](int64_t k) {
        double moved = u - a.sign * k * ring;
        return a.sign < 0 ? moved <= 0 : moved >= 0;
    };
    // Position and index both advance with k, so the test turns false once and stays false, as
    // LargestFittingRings requires. In a horizontal grid of 7 entries and 3 rows, row 1 stops
    // short of column 2, where it would be entry 7.
    auto towardEnd = [&](int64_t k) {
        double moved = u + a.sign * k * ring;
        bool inside = a.sign < 0 ? moved > -p * lines : moved < p * lines;
        if (a.vertical) return inside && (!fill || indexAt(moved) < count);
        return inside && indexAt(moved) < count;
    };
    int64_t rings = 0;
    double dir = 0;
    // A t below -b means the item trails the window on the low side and moves up the axis.
    bool up = t < -b;
    if (up || t > b) {
        dir = up ? 1 : -1;
        bool toEnd = (dir > 0) == (a.sign > 0);
        // Vertical, with a pitch of 100 and 5 lines, the ring is 500. For c = -1150 and u = -200,
        // t is 900, so 2 rings are wanted and the item goes to -1200; if the data has just 10
        // lines, 1 ring fits and it stops at -700.
        int64_t wanted = RingsToCover(t, ring);
        if (!toEnd)
            rings = LargestFittingRings(wanted, towardStart);
        else if (!a.vertical || fill || indexAt(u) < count)
            rings = LargestFittingRings(wanted, towardEnd);
    }
    // An item that stays is not refilled, so small scrolls cost no script calls.
    if (rings == 0) return false;
    (a.vertical ? local.y : local.x) = static_cast<float>(u + dir * rings * ring);
    item->SetLocalPosition(local);
    if (fill) UpdateItem(item, CalculateIndex(item->anchoredPosition()));
    return true;
}

void UILayoutTiled::UpdateContent() {
    Axis a = LayoutAxis();
    // The vertical grid has always summed the half ring in this order; kept so its positions stay
    // bit for bit.
    double b = a.vertical ? PitchY() * ItemCount() * 0.5 / Limit() : CalculateExtents();
    double c = a.vertical ? CalculateCenter().y : CalculateCenter().x;
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) { Recycle(item, b, c, true); });
}

void UILayoutTiled::RefreshContent() {
    Axis a = LayoutAxis();
    double b = CalculateExtents();
    double c = a.vertical ? CalculateCenter().y : CalculateCenter().x;
    int64_t count = Count();
    ForEachItem([&](engine::ui::RectTransform* item, int32_t) {
        // Moved without filling, because the UpdateItem below serves moved and unmoved items alike
        // and the script would be called twice.
        Recycle(item, b, c, false);
        int32_t idx = CalculateIndex(item->anchoredPosition());
        // After the data shrank, an active item can sit past the last entry. One ring back takes
        // RingEntries() off its index: with 5 lines of 2 cells, entry 23 becomes 13.
        if (idx >= count && Active(item)) {
            engine::Vector3 local = item->localPosition();
            float& along = a.vertical ? local.y : local.x;
            along = static_cast<float>(along + (-a.sign) * layoutmath::RingsBack(idx, count, RingEntries()) * 2 * b);
            item->SetLocalPosition(local);
            idx = CalculateIndex(item->anchoredPosition());
        }
        UpdateItem(item, idx);
    });
}

}  // namespace lumen
