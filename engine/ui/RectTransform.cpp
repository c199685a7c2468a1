/*
 * Computes a rectangle's size and local position from its anchors, pivot, anchored position and
 * size delta. The size is not stored: rect() works it out from the parent's rectangle, and so on
 * up the chain of UI parents. The local position is stored, so a changed placement value is
 * followed by Reposition, which rewrites it here and in the UI children. SetLocalPosition runs the
 * other way and derives the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::ui {

Rect RectTransform::parentRect() const {
    // The parent's kind is looked up once per parent: rectangles are read many times a frame.
    if (parent() != mParentSeen) {
        mParentSeen = parent();
        mParentRect = dynamic_cast<const RectTransform*>(mParentSeen);
    }
    return mParentRect ? mParentRect->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    // With a parent 200 wide, anchors at 0 and 1 and a size delta of -20, the width is 180; a
    // pivot of 0.5 then puts the left edge at -90.
    float w = pr.width * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x;
    float h = pr.height * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y;
    return {-mPivot.x * w, -mPivot.y * h, w, h};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // The point of the parent's rectangle that the anchored position counts from: the anchors'
    // box, at the pivot's share of it.
    float ax = mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x;
    float ay = mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y;
    return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

void RectTransform::Reposition() {
    Vector2 ref = AnchorReference(parentRect());
    // Written straight to the field, since SetLocalPosition would recompute the anchored position
    // being applied.
    mLocalPosition = {ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, mLocalPosition.z};
    // A child's reference point depends on this rectangle's size and pivot, so the change has to
    // travel down.
    for (Transform* child : children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Reposition();
}

void RectTransform::SetLocalPosition(Vector3 p) {
    Vector2 ref = AnchorReference(parentRect());
    mAnchoredPosition = {p.x - ref.x, p.y - ref.y};
    // Children need no update: this rectangle's size and pivot, which place them, are unchanged.
    mLocalPosition = p;
}

void RectTransform::OnTransformParentChanged() {
    mParentSeen = nullptr;  // a new parent may sit where a destroyed one was
    Reposition();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    mAnchorMin = v;
    Reposition();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    mAnchorMax = v;
    Reposition();
}
void RectTransform::SetPivot(Vector2 v) {
    mPivot = v;
    Reposition();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    mAnchoredPosition = v;
    Reposition();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    mAnchoredPosition = {v.x, v.y};
    mLocalPosition.z = v.z;
    Reposition();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == mSizeDelta) return;
    mSizeDelta = v;
    Reposition();
}

Vector2 RectTransform::offsetMin() const { return mAnchoredPosition - Vector2::Scale(mSizeDelta, mPivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one. With size 100, pivot 0.5 and
    // position 0, going from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
    Vector2 offset = v - (mAnchoredPosition - Vector2::Scale(mSizeDelta, mPivot));
    mSizeDelta -= offset;
    mAnchoredPosition += Vector2::Scale(offset, Vector2::one() - mPivot);
    Reposition();
}

Vector2 RectTransform::offsetMax() const { return mAnchoredPosition + Vector2::Scale(mSizeDelta, Vector2::one() - mPivot); }

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - (mAnchoredPosition + Vector2::Scale(mSizeDelta, Vector2::one() - mPivot));
    mSizeDelta += offset;
    mAnchoredPosition += Vector2::Scale(offset, mPivot);
    Reposition();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = parentRect();
    if (axis == Axis::Horizontal)
        mSizeDelta.x = size - pr.width * (mAnchorMax.x - mAnchorMin.x);
    else
        mSizeDelta.y = size - pr.height * (mAnchorMax.y - mAnchorMin.y);
    Reposition();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    if (axis == 0) {
        mAnchorMin.x = mAnchorMax.x = anchor;
        mSizeDelta.x = size;
        // The position is that of the pivot: at the right edge, inset 10, size 40 and pivot 0.5
        // give -30, so the rectangle spans -50 to -10 from that edge.
        mAnchoredPosition.x = end ? -inset - size * (1 - mPivot.x) : inset + size * mPivot.x;
    } else {
        mAnchorMin.y = mAnchorMax.y = anchor;
        mSizeDelta.y = size;
        mAnchoredPosition.y = end ? -inset - size * (1 - mPivot.y) : inset + size * mPivot.y;
    }
    Reposition();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    Matrix4x4 m = localToWorldMatrix();
    for (auto& p : c) p = m.MultiplyPoint(p);
    return c;
}

}  // namespace engine::ui
