/*
 * Turns pointer input into a value from 0 to 1 and draws that value by moving the anchors of the
 * handle inside its parent. Presses and drags both end in SetValue, which clamps, redraws and then
 * notifies if the visible value changed. OnBeginDrag records where the handle was grabbed, and
 * each later OnDrag subtracts that offset, so it has to run first. Without a handle the value
 * still works from code, but there is nothing to draw or drag.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

float Scrollbar::value() const {
    float v = mValue;
    // N steps leave N - 1 gaps: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. mValue
    // keeps the unrounded 0.6. The test for more than 1 also avoids dividing by zero.
    if (mNumberOfSteps > 1) v = std::round(v * (mNumberOfSteps - 1)) / (mNumberOfSteps - 1);
    return v;
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
    // The stepped value is compared, not mValue, so a drag from 0.5 to 0.6 with 5 steps raises no
    // event.
    float old = value();
    mValue = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
    if (notify && value() != old) onValueChanged.Invoke(value());
}

void Scrollbar::SetSize(float v) {
    mSize = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
    mNumberOfSteps = std::max(0, n);
    // Redraws the handle at its new step; value() may change here without an event.
    Set(mValue, false);
}
void Scrollbar::SetDirection(Direction d) {
    // A number from a template may name no direction.
    mDirection = static_cast<Direction>(std::clamp(static_cast<int>(d), 0, 3));
    UpdateVisuals();
}
void Scrollbar::SetHandleRect(RectTransform* r) {
    mHandleRect = r;
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Scrollbar::containerRect() const {
    RectTransform* h = mHandleRect.Get();
    return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = mHandleRect.Get();
    if (!h) return;
    Vector2 amin{0, 0}, amax{1, 1};
    // The handle travels over what its own size leaves free. Value 0.5 and size 0.2 give 0.4, so
    // the handle spans 0.4 to 0.6 of the parent.
    float movement = std::clamp(value(), 0.0f, 1.0f) * (1 - mSize);
    float lo = reverse() ? 1 - movement - mSize : movement;
    (axis() == 0 ? amin.x : amin.y) = lo;
    (axis() == 0 ? amax.x : amax.y) = lo + mSize;
    h->SetAnchorMin(amin);
    h->SetAnchorMax(amax);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* container = containerRect();
    RectTransform* h = mHandleRect.Get();
    if (!container || !h) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, e.position, e.pressEventCamera(), local))
        return;
    Rect cr = container->rect();
    Vector2 handleCenter = local - mOffset - cr.min();
    // Steps back from the centre to the near edge. In a parent 200 wide, with size 0.2, a 40 wide
    // handle and no sizeDelta, a centre at 100 gives 80, and 80 / 160 is 0.5.
    Vector2 handleCorner = handleCenter - (h->rect().size() - h->sizeDelta()) * 0.5f;
    float parentSize = axis() == 0 ? cr.width : cr.height;
    float remaining = parentSize * (1 - mSize);
    // A handle that fills the bar has no travel, and dividing by it would fail.
    if (remaining <= 0) return;
    float v = (axis() == 0 ? handleCorner.x : handleCorner.y) / remaining;
    SetValue(reverse() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    RectTransform* h = mHandleRect.Get();
    if (!h || RectTransformUtility::RectangleContainsScreenPoint(h, e.position, e.enterEventCamera())) return;
    // A press beside the handle moves one visible share towards the pointer.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, e.pressEventCamera(), local)) return;
    float along = axis() == 0 ? local.x : local.y;
    // A handle of size 0 would give a step of 0, so a tenth of the range is used.
    float step = mSize > 0 ? mSize : 0.1f;
    bool towardsEnd = along > 0;
    if (reverse()) towardsEnd = !towardsEnd;
    SetValue(value() + (towardsEnd ? step : -step));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    mOffset = {};
    RectTransform* h = mHandleRect.Get();
    // Uses the press position, because the pointer may have moved before the drag began. If the
    // press missed the handle, the offset stays zero and the handle centres on the pointer.
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.pressPosition, e.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.pressPosition, e.pressEventCamera(), local))
            mOffset = local - h->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

}  // namespace engine::ui
