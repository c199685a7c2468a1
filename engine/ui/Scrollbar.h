// ui: a bar whose handle shows a position (value 0..1) and a visible share (size 0..1); dragging
// the handle or pressing beside it moves the value, reported through onValueChanged.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// Takes the tint and interactability from Selectable and adds dragging. Overrides of OnEnable and
// OnPointerDown call the base version first, so the tint stays in step with the press.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The order matters to SetDirection, which clamps numbers to 0..3; a new direction needs that
    // limit raised, and axis() and reverse() extended.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Templates set the steps before the value, which snaps to them.
    static void Describe(auto& t) {
        using S = Scrollbar;
        // The value is bound to SetValueWithoutNotify, so applying a template does not call
        // listeners.
        t.Doc("A bar whose handle shows a position and a visible share.").Base(As<Selectable>);
        t.Property(
             "handleRect", [](const S& s) { return s.mHandleRect; },
             [](S& s, Ref<RectTransform> r) { s.SetHandleRect(r.Get()); }, "The handle's rectangle; nil for none.")
            .Property("direction", &S::direction, &S::SetDirection,
                      "Which way the value grows: 0 LeftToRight, 1 RightToLeft, 2 BottomToTop, 3 TopToBottom.",
                      Face::TemplateOnly)
            .Property("size", &S::size, &S::SetSize, "The handle's share of the bar, 0 to 1.")
            .Property("numberOfSteps", &S::numberOfSteps, &S::SetNumberOfSteps,
                      "The number of positions the value snaps to; 0 or 1 for a smooth value.")
            .Property("value", &S::value, &S::SetValueWithoutNotify,
                      "The handle's position, 0 to 1; setting it does not raise onValueChanged.");
    }
    Scrollbar() = default;

    float value() const;
    void SetValue(float v);  // clamped to 0..1, stepped with numberOfSteps; notifies on change
    // Clamps and redraws like SetValue. It suits code that mirrors a position into the bar and
    // must not be called back for it.
    void SetValueWithoutNotify(float v);
    float size() const { return mSize; }
    // Clamped to 0..1. The value stays the same, but the handle moves as its free travel changes.
    void SetSize(float v);
    int numberOfSteps() const { return mNumberOfSteps; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return mDirection; }
    void SetDirection(Direction d);
    RectTransform* handleRect() const { return mHandleRect.Get(); }
    void SetHandleRect(RectTransform* r);

    // Raised after the value is stored and the handle moved, and carries the stepped value.
    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Stretches the handle fully across the bar and sets its extent along it; does nothing without
    // a handle.
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& eventData);
    RectTransform* containerRect() const;
    // 0 selects x and width, 1 selects y and height.
    int axis() const { return mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft ? 0 : 1; }
    // True when the value grows against the coordinate, leftwards or downwards; drawing and input
    // both have to mirror it.
    bool reverse() const { return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom; }

    // Clamped but not stepped; read it through value() to get the snapped position.
    float mValue = 0;
    float mSize = 0.2f;
    int mNumberOfSteps = 0;
    Direction mDirection = Direction::LeftToRight;
    Ref<RectTransform> mHandleRect;
    // Distance from the handle's centre to the grabbed point, in the handle's local units.
    Vector2 mOffset{};
};

}  // namespace engine::ui
