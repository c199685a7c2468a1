// ui: a scroll view: its content rectangle moves inside the viewport by dragging, with elastic
// edges that spring back, inertia that decelerates after a release, StopMovement, a normalised
// position (0..1 on each axis), optional scroll bars, and onValueChanged for every movement.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;
class Scrollbar;

// The pointer handlers and LateUpdate share one set of state: the velocity, the dragging and
// scrolling flags, the positions at the start of a drag and the previous bounds. A change to one
// handler has to leave that state usable for the others.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // The values are written out, so adding or reordering names does not change what a stored
    // number means. Elastic is what a new scroll view starts with.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // Entries bound with Field write straight to the member and run no setter. The two scrollbars
    // are properties instead, so that a write from a template goes through SetHorizontalScrollbar
    // or SetVerticalScrollbar, as a call from code does.
    static void Describe(auto& t) {
        using S = ScrollRect;
        t.Doc("A scroll view whose content moves inside a viewport by dragging.").Base(As<Behaviour>);
        t.Field("content", &S::mContent, "The rectangle that scrolls.")
            .Field("viewport", &S::mViewport, "The visible window; nil uses the scroll view's own rectangle.")
            .Field("horizontal", &S::mHorizontal, "True lets the content move sideways.")
            .Field("vertical", &S::mVertical, "True lets the content move up and down.")
            .Field("movementType", &S::mMovementType,
                   "Past the content's edges: Unrestricted goes on, Elastic springs back, Clamped stops.",
                   Face::TemplateOnly)
            .Field("elasticity", &S::mElasticity, "Seconds that content pulled past an edge takes to spring back.")
            .Field("inertia", &S::mInertia, "True keeps the content moving after a release, slowing down.")
            .Field("decelerationRate", &S::mDecelerationRate,
                   "The share of the inertia velocity kept after one second, 0 to 1.")
            .Field("scrollSensitivity", &S::mScrollSensitivity,
                   "How far the content moves per unit of a scroll event's delta.", Face::TemplateOnly)
            .Property(
                "horizontalScrollbar", [](const S& s) { return s.mHorizontalScrollbar; },
                [](S& s, Ref<Scrollbar> b) { s.SetHorizontalScrollbar(b.Get()); },
                "The scrollbar tied to the horizontal position; nil for none.")
            .Property(
                "verticalScrollbar", [](const S& s) { return s.mVerticalScrollbar; },
                [](S& s, Ref<Scrollbar> b) { s.SetVerticalScrollbar(b.Get()); },
                "The scrollbar tied to the vertical position; nil for none.");
    }
    ScrollRect() = default;

    RectTransform* content() const { return mContent.Get(); }
    // Swaps the reference and nothing else: velocity, drag start and previous bounds still hold
    // the values of the old content. A caller that wants the new content to start at rest also
    // calls StopMovement.
    void SetContent(RectTransform* r) { mContent = r; }
    // The visible window: the viewport, or the scroll view's own rectangle when none is set.
    RectTransform* viewport() const { return mViewport.Get(); }
    // Null is a valid setting and means the scroll view's own rectangle. viewport() hands back the
    // stored reference as it is, so it can be null; viewRect() is the separate query for the
    // window in use.
    void SetViewport(RectTransform* r) { mViewport = r; }
    RectTransform* viewRect() const;
    bool horizontal() const { return mHorizontal; }
    // Stores the flag without clearing the sideways part of the velocity or moving the content
    // back.
    void SetHorizontal(bool v) { mHorizontal = v; }
    bool vertical() const { return mVertical; }
    void SetVertical(bool v) { mVertical = v; }
    MovementType movementType() const { return mMovementType; }
    void SetMovementType(MovementType m) { mMovementType = m; }
    float elasticity() const { return mElasticity; }
    void SetElasticity(float v) { mElasticity = v; }
    bool inertia() const { return mInertia; }
    void SetInertia(bool v) { mInertia = v; }
    // Share of the velocity kept after one second.
    float decelerationRate() const { return mDecelerationRate; }
    // Stored without clamping, so the caller keeps it within 0 to 1. At 1 nothing would be lost
    // per second, and above 1 the velocity would grow instead of fading.
    void SetDecelerationRate(float v) { mDecelerationRate = v; }
    float scrollSensitivity() const { return mScrollSensitivity; }
    void SetScrollSensitivity(float v) { mScrollSensitivity = v; }
    Scrollbar* horizontalScrollbar() const { return mHorizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return mVerticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    // Units per second of the content's anchored position.
    Vector2 velocity() const { return mVelocity; }
    // Replaces both axes at once, whatever the inertia and dragging flags are.
    void SetVelocity(Vector2 v) { mVelocity = v; }
    // Clears the velocity alone. A drag in progress stays a drag, since mDragging and the drag
    // start positions are not touched.
    void StopMovement() { mVelocity = {}; }
    bool dragging() const { return mDragging; }

    // 0 is the left/bottom end, 1 the right/top end of the content.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    UIEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // Content and view bounds in the view's local coordinates.
    Rect viewBounds() const;
    Rect contentBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Const, so it works out a correction for a proposed movement without applying it; the caller
    // has to add the result.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    // One axis at a time, told apart from the public overload by its second argument.
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    // Static, so the result depends on the two arguments alone and not on the drag or the content.
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> mContent;
    Ref<RectTransform> mViewport;
    bool mHorizontal = true;
    bool mVertical = true;
    MovementType mMovementType = MovementType::Elastic;
    // In seconds: a larger number makes the return from past an edge slower.
    float mElasticity = 0.1f;
    bool mInertia = true;
    // A share per second, not per frame: 100 units per second fall to 13.5 after one second and to
    // about 1.8 after two, since 0.135 * 0.135 is about 0.018.
    float mDecelerationRate = 0.135f;
    float mScrollSensitivity = 1;
    Ref<Scrollbar> mHorizontalScrollbar;
    Ref<Scrollbar> mVerticalScrollbar;
    // Both tokens start at 0 beside empty scrollbar references. Assigning those references
    // directly would leave the tokens unchanged, so changes belong in the setters.
    int mHorizontalBarToken = 0;
    int mVerticalBarToken = 0;

    Vector2 mVelocity{};
    bool mDragging = false;
    bool mScrolling = false;
    // The drag start is kept as a pair, pointer and content, so the two values must come from the
    // same moment to be comparable.
    Vector2 mPointerStartLocalCursor{};
    Vector2 mContentStartPosition{};
    Vector2 mPrevPosition{};
    Rect mPrevContentBounds{};
    Rect mPrevViewBounds{};
    // False at first, when the previous position and bounds are mere zeroes. It tells that state
    // from content that was really measured at zero.
    bool mHasPrev = false;
};

}  // namespace engine::ui
