/*
 * Keeps a number within a range and shows it by anchoring a fill and a handle. Changes from code
 * and from the pointer meet in Set, which clamps, stores, redraws and then notifies if asked.
 * Pointer positions become a share of the track, then a value through SetNormalizedValue.
 * OnPointerDown fixes the grab offset that later drags subtract, so a drag relies on the press
 * before it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

float Slider::ClampValue(float v) const {
    // std::clamp needs its bounds in order, so a minimum set above the maximum is sorted here.
    float lo = std::min(mMinValue, mMaxValue), hi = std::max(mMinValue, mMaxValue);
    float c = std::clamp(v, lo, hi);
    if (mWholeNumbers) c = std::round(c);
    return c;
}

float Slider::value() const { return mWholeNumbers ? std::round(mValue) : mValue; }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // An unchanged value still redraws, because the range or the rectangles may have changed
    // around it; listeners are not called.
    if (nv == mValue) {
        UpdateVisuals();
        return;
    }
    mValue = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(nv);
}

void Slider::SetMinValue(float v) {
    mMinValue = v;
    // Clamps the value to the new range without an event: with a value of 8, lowering the maximum
    // to 5 in the same way gives 5 silently.
    Set(mValue, false);
}
void Slider::SetMaxValue(float v) {
    mMaxValue = v;
    Set(mValue, false);
}
void Slider::SetWholeNumbers(bool v) {
    mWholeNumbers = v;
    Set(mValue, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (mMaxValue == mMinValue) return 0;
    // Works for a reversed range too: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
    return std::clamp((value() - mMinValue) / (mMaxValue - mMinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(mMinValue + (mMaxValue - mMinValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetDirection(Direction d) {
    // A number from a template may name no direction.
    mDirection = static_cast<Direction>(std::clamp(static_cast<int>(d), 0, 3));
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    mFillRect = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    mHandleRect = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Clamps again and places the fill and handle for the value held at that moment.
    Set(mValue, false);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int ax = axis();
    if (RectTransform* fill = mFillRect.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        auto* img = fill->gameObject() ? fill->GetComponent<Image>() : nullptr;
        // A filled image shows the share by its fill amount, so its anchors stay at full size;
        // shrinking them as well would apply the share twice.
        if (img && img->type() == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reverse()) {
            (ax == 0 ? amin.x : amin.y) = 1 - n;
        } else {
            (ax == 0 ? amax.x : amax.y) = n;
        }
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = mHandleRect.Get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        // Both anchors go to the same point along the axis, so the handle is moved there, not
        // stretched.
        float p = reverse() ? 1 - n : n;
        (ax == 0 ? amin.x : amin.y) = p;
        (ax == 0 ? amax.x : amax.y) = p;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* handle = mHandleRect.Get();
    RectTransform* fill = mFillRect.Get();
    // The handle's parent is the track; the fill's parent stands in when there is no handle. With
    // neither, pointer input is ignored.
    auto* clickRect = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
    if (!clickRect && fill) clickRect = dynamic_cast<RectTransform*>(fill->parent());
    if (!clickRect) return;
    Rect r = clickRect->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, e.position, e.pressEventCamera(), local))
        return;
    // Measures from the track's lower left corner. On a track 200 wide, 50 gives 0.25; reversed it
    // is 0.75, or 7.5 in a range of 0 to 10.
    local = local - r.min() - mOffset;
    float v = std::clamp((axis() == 0 ? local.x : local.y) / size, 0.0f, 1.0f);
    SetNormalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    // Clears the offset of an earlier grab, so a press beside the handle jumps to the pointer
    // exactly.
    mOffset = {};
    RectTransform* handle = mHandleRect.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, e.enterEventCamera())) {
        // Grabbing the handle keeps it under the pointer where it was grabbed.
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, e.pressEventCamera(), local))
            mOffset = local - handle->rect().center();
    } else {
        UpdateDrag(e);
    }
}

// Lets a drag start without the threshold, so small adjustments are not swallowed.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable() || e.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(e);
}

}  // namespace engine::ui
