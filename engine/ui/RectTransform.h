// ui: the transform of a UI object: a rectangle placed in its parent's rectangle by anchors,
// pivot, anchored position and size delta. The local position follows these values, and the
// rectangles of UI children follow their parent's.
#pragma once
#include <array>

#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine::ui {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    static void Describe(auto& t) {
        using RT = RectTransform;
        // The local position follows the anchors, so templates place a rectangle by them alone.
        t.Doc("The transform of a UI object: a rectangle placed in its parent's rectangle.").ScriptBase(As<Transform>);
        t.Property("anchorMin", &RT::anchorMin, &RT::SetAnchorMin,
                   "The lower-left anchor as a fraction of the parent's rectangle, 0 to 1.")
            .Property("anchorMax", &RT::anchorMax, &RT::SetAnchorMax,
                      "The upper-right anchor as a fraction of the parent's rectangle, 0 to 1.")
            .Property("pivot", &RT::pivot, &RT::SetPivot,
                      "The point the rectangle is placed, turned and scaled by, as a fraction of its size.")
            .Property("sizeDelta", &RT::sizeDelta, &RT::SetSizeDelta,
                      "The size beyond the distance between the anchors; the size itself when they meet.")
            // Before anchoredPosition, which a template may give as well: the plain one wins.
            .Property("anchoredPosition3D", &RT::anchoredPosition3D, &RT::SetAnchoredPosition3D,
                      "The anchored position with the local z, as a Vector3.")
            .Property("anchoredPosition", &RT::anchoredPosition, &RT::SetAnchoredPosition,
                      "The pivot's position relative to the anchors, in canvas units.")
            // Scripts have these from Transform.
            .Property("localRotation", &RT::localRotation, &RT::SetLocalRotation,
                      "The rotation relative to the parent, as a Quaternion.", Face::TemplateOnly)
            .Property("localScale", &RT::localScale, &RT::SetLocalScale,
                      "The scale relative to the parent; (1, 1, 1) is unscaled.", Face::TemplateOnly);
    }
    RectTransform() = default;
    std::string TypeName() const override { return "RectTransform"; }

    Vector2 anchorMin() const { return mAnchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return mAnchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return mPivot; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const { return {mAnchoredPosition.x, mAnchoredPosition.y, mLocalPosition.z}; }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 sizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vector2 v);
    // The corners' distances from their anchors (lower-left and upper-right).
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local coordinates (the pivot at 0, 0), from the parent's rectangle.
    Rect rect() const;
    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at one parent edge with the given inset and size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Setting the local position moves the anchored position to match.
    void SetLocalPosition(Vector3 p) override;

    // The parent's rectangle (zero at the origin when the parent is not a UI rectangle).
    Rect parentRect() const;

protected:
    void OnTransformParentChanged() override;

private:
    mutable const Transform* mParentSeen = nullptr;
    mutable const RectTransform* mParentRect = nullptr;
    // Recomputes the local position from the placement values, then follows into UI children.
    void Reposition();
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition{};
    Vector2 mSizeDelta{100, 100};
};

}  // namespace engine::ui
