/*
 * Scrolls a content rectangle inside a view: drags, the wheel, scrollbars and callers move the
 * content, and LateUpdate adds springing and inertia. Drag and wheel handlers write the anchored
 * position through SetContentAnchoredPosition, while normalised positions go through the local
 * position. CalculateOffset is the shared measure of how far the content has come away from the
 * view's edges. LateUpdate compares bounds and position with those kept by UpdatePrevData, and on
 * a difference refreshes the scrollbars and raises onValueChanged, so moves from these sources are
 * reported in one place.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {
namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The critically damped spring game developers know as SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x without a call to exp: for x = 1 it gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has reached or passed the target from either side; the value then stops
    // on the target with no velocity, so the spring does not oscillate.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

Rect BoundsOf(const std::array<Vector3, 4>& corners) {
    // Starts from a real corner, not zero, so the box does not take in the origin by accident.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = mViewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // The token belongs to the old bar's listener, so it is removed before the new bar's token
    // overwrites it. Otherwise the old bar would go on moving the content.
    if (Scrollbar* old = mHorizontalScrollbar.Get()) old->onValueChanged.RemoveListener(mHorizontalBarToken);
    mHorizontalScrollbar = s;
    mHorizontalBarToken = s ? s->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 0); }) : 0;
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = mVerticalScrollbar.Get()) old->onValueChanged.RemoveListener(mVerticalBarToken);
    mVerticalScrollbar = s;
    mVerticalBarToken = s ? s->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 1); }) : 0;
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = mContent.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    auto corners = c->GetWorldCorners();
    // Going through world space brings the content's scale and rotation into the view's local
    // units, so the result can be compared with viewBounds().
    Matrix4x4 toView = v->worldToLocalMatrix();
    for (auto& p : corners) p = toView.MultiplyPoint(p);
    return BoundsOf(corners);
}

// Returns the correction that brings the content back to the view's edges after a move by delta,
// zero on an axis that needs none. For a view from 0 to 100 and content from -30 to 170, a delta
// of 50 puts the content's low edge at 20, so the result is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (mMovementType == MovementType::Unrestricted) return offset;
    Rect view = viewBounds();
    Rect content = contentBounds();
    // A content smaller than the view is kept where its pivot puts it inside the view.
    auto axisOffset = [&](int axis, bool enabled) {
        if (!enabled) return 0.0f;
        float cmin = Get(content.min(), axis) + Get(delta, axis), cmax = Get(content.max(), axis) + Get(delta, axis);
        float vmin = Get(view.min(), axis), vmax = Get(view.max(), axis);
        float csize = cmax - cmin, vsize = vmax - vmin;
        if (csize < vsize) {
            RectTransform* c = mContent.Get();
            float pivot = c ? Get(c->pivot(), axis) : 0.5f;
            float extra = vsize - csize;
            // Widens the content's range to the view's size around its pivot: content 40 high in a
            // view of 100 gets all 60 extra units below it when its pivot is 1, which holds it at
            // the top.
            cmin -= extra * pivot;
            cmax += extra * (1 - pivot);
        }
        if (cmin > vmin) return vmin - cmin;
        if (cmax < vmax) return vmax - cmax;
        return 0.0f;
    };
    offset.x = axisOffset(0, mHorizontal);
    offset.y = axisOffset(1, mVertical);
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows with the overshoot but stays below viewSize: 100 past the edge of a view of 100 gives
    // about 35.5. The result takes the sign of over.
    return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = mContent.Get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!mHorizontal) position.x = cur.x;
    if (!mVertical) position.y = cur.y;
    // Skipping an equal position avoids repositioning the content's whole subtree.
    if (position != cur) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Stops any glide before a drag begins, since LateUpdate moves the content for as long as the
    // velocity is not zero.
    mVelocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !mContent) return;
    // The conversion leaves its output alone when it fails, so the start point needs a defined
    // value first.
    mPointerStartLocalCursor = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             mPointerStartLocalCursor);
    mContentStartPosition = mContent->anchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!mDragging || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !mContent) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    // Measured from where the drag began, not from the last event, so rounding and the rubber
    // band's pull do not build up.
    Vector2 position = mContentStartPosition + (local - mPointerStartLocalCursor);
    // Past an edge the content follows the pointer less and less, like a rubber band.
    Vector2 offset = CalculateOffset(position - mContent->anchoredPosition());
    // Puts the content exactly on the edge; the elastic case then gives back a damped part of the
    // overshoot.
    position += offset;
    if (mMovementType == MovementType::Elastic) {
        Rect view = viewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, so LateUpdate can carry on with the glide.
    mDragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !mContent) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;
    if (mVertical && !mHorizontal) {
        // With one axis enabled, the stronger wheel component drives it, so a sideways scroll
        // still moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (mHorizontal && !mVertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = mContent->anchoredPosition() + delta * mScrollSensitivity;
    if (mMovementType == MovementType::Clamped) position += CalculateOffset(position - mContent->anchoredPosition());
    // Stays set until the end of the next LateUpdate, where it softens the spring.
    mScrolling = true;
    SetContentAnchoredPosition(position);
}

// Makes the next LateUpdate refresh the scrollbars without raising onValueChanged.
void ScrollRect::OnEnable() { mHasPrev = false; }

void ScrollRect::OnDisable() {
    mDragging = mScrolling = false;
    mVelocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = mContent.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!mDragging && (offset != Vector2{} || mVelocity != Vector2{}) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (mMovementType == MovementType::Elastic && Get(offset, axis) != 0) {
                // Spring back over the edge.
                float speed = Get(mVelocity, axis);
                // A smoothing time three times as long lets the wheel push past an edge without
                // the spring cancelling it at once.
                float smooth = mElasticity * (mScrolling ? 3 : 1);
                float p = SmoothDamp(Get(c->anchoredPosition(), axis), Get(c->anchoredPosition(), axis) + Get(offset, axis),
                                     speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                SetAxis(position, axis, p);
                SetAxis(mVelocity, axis, speed);
            } else if (mInertia) {
                // Raising the rate to dt makes the decay independent of frame rate: a rate of 0.1
                // leaves about 32% of the speed after half a second, however many frames that
                // took.
                float v = Get(mVelocity, axis) * std::pow(mDecelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(mVelocity, axis, v);
                SetAxis(position, axis, Get(position, axis) + v * dt);
            } else {
                SetAxis(mVelocity, axis, 0);
            }
        }
        if (mMovementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (mDragging && mInertia && dt > 0) {
        Vector2 newVelocity = (c->anchoredPosition() - mPrevPosition) / dt;
        // Blends over several frames so one jerky frame does not set the release speed: a dt of
        // 0.02 takes in 20% of the new velocity, and 0.1 or more takes all of it.
        mVelocity = Vector2::Lerp(mVelocity, newVelocity, std::min(1.0f, dt * 10));
    }
    Rect view = viewBounds(), content = contentBounds();
    if (!mHasPrev || view != mPrevViewBounds || content != mPrevContentBounds || c->anchoredPosition() != mPrevPosition) {
        UpdateScrollbars(offset);
        if (mHasPrev) onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    mScrolling = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = mContent.Get()) mPrevPosition = c->anchoredPosition();
    mPrevViewBounds = viewBounds();
    mPrevContentBounds = contentBounds();
    mHasPrev = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Rect view = viewBounds(), content = contentBounds();
    if (Scrollbar* h = mHorizontalScrollbar.Get()) {
        // The handle shows the visible share and shrinks on overshoot: a view of 100 over content
        // of 400 gives 0.25, or 0.2 when 20 past the edge.
        float size = content.width > 0 ? std::clamp((view.width - std::fabs(offset.x)) / content.width, 0.0f, 1.0f) : 1;
        h->SetSize(size);
        // A notification here would run the bar's listener, which moves the content and clears its
        // velocity.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = mVerticalScrollbar.Get()) {
        float size = content.height > 0 ? std::clamp((view.height - std::fabs(offset.y)) / content.height, 0.0f, 1.0f) : 1;
        v->SetSize(size);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect view = viewBounds(), content = contentBounds();
    // Nothing is hidden in this case, and the division below would be by zero or a negative width,
    // so the answer is one end or the other.
    if (content.width <= view.width || std::fabs(content.width - view.width) < 1e-4f)
        return view.xMin() > content.xMin() ? 1.0f : 0.0f;
    // For a view from 0 to 100 and content from -75 to 225 this is 75 / 200 = 0.375. It leaves the
    // range 0 to 1 during an overshoot.
    return (view.xMin() - content.xMin()) / (content.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view = viewBounds(), content = contentBounds();
    if (content.height <= view.height || std::fabs(content.height - view.height) < 1e-4f)
        return view.yMin() > content.yMin() ? 1.0f : 0.0f;
    return (view.yMin() - content.yMin()) / (content.height - view.height);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = mContent.Get();
    if (!c) return;
    Rect view = viewBounds(), content = contentBounds();
    float hidden = Get(content.size(), axis) - Get(view.size(), axis);
    // Value 0 lines up the low edges and 1 the high edges; with 200 units hidden, 0.25 puts the
    // content's low edge 50 below the view's.
    float contentMin = Get(view.min(), axis) - value * hidden;
    float delta = contentMin - Get(content.min(), axis);
    if (std::fabs(delta) > 0.01f) {
        // The content sits in the view (its parent), so view units are its local units.
        Vector3 lp = c->localPosition();
        if (axis == 0)
            lp.x += delta;
        else
            lp.y += delta;
        c->SetLocalPosition(lp);
        // Leftover inertia would otherwise carry the content away from the requested position.
        SetAxis(mVelocity, axis, 0);
    }
}

}  // namespace engine::ui
