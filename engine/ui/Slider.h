// ui: a value between a minimum and a maximum, shown by a fill rectangle and a handle
// rectangle, set from code or by pressing and dragging along it; changes go to onValueChanged.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// Unlike a scroll bar it has no begin-drag handler: the press itself records the grab offset or
// jumps to the pointer.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    // SetDirection clamps numbers to 0..3, so these values must stay contiguous from 0.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Templates set the range before the value, which is clamped to it.
    static void Describe(auto& t) {
        using S = Slider;
        // Here value is bound to the notifying setter, so a template that changes it does call the
        // listeners already attached.
        t.Doc("A value between a minimum and a maximum, shown by a fill and a handle.").Base(As<Selectable>);
        t.Property(
             "fillRect", [](const S& s) { return s.mFillRect; }, [](S& s, Ref<RectTransform> r) { s.SetFillRect(r.Get()); },
             "The rectangle stretched to show the value; nil for none.")
            .Property(
                "handleRect", [](const S& s) { return s.mHandleRect; },
                [](S& s, Ref<RectTransform> r) { s.SetHandleRect(r.Get()); },
                "The rectangle moved to the value's place; nil for none.")
            .Property("direction", &S::direction, &S::SetDirection,
                      "Which way the value grows: 0 LeftToRight, 1 RightToLeft, 2 BottomToTop, 3 TopToBottom.",
                      Face::TemplateOnly)
            .Property("minValue", &S::minValue, &S::SetMinValue,
                      "The lowest value; the value is clamped again when it changes.")
            .Property("maxValue", &S::maxValue, &S::SetMaxValue,
                      "The highest value; the value is clamped again when it changes.")
            .Property("wholeNumbers", &S::wholeNumbers, &S::SetWholeNumbers, "True rounds the value to whole numbers.")
            .Property("value", &S::value, &S::SetValue,
                      "The value, clamped to the range; setting a new one raises onValueChanged.");
    }
    Slider() = default;

    float minValue() const { return mMinValue; }
    // Does not check against the maximum; the two may be set in either order, and the value is
    // clamped after each call. Set the range first, since a value clamped to a narrower range is
    // not restored later.
    void SetMinValue(float v);
    float maxValue() const { return mMaxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return mWholeNumbers; }
    // Turning this on rounds the stored value itself, so turning it off again does not bring the
    // fraction back.
    void SetWholeNumbers(bool v);
    float value() const;
    // Clamped to the range (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    // Clamps and redraws as SetValue does, for code that must not trigger its own listeners.
    void SetValueWithoutNotify(float v);
    // The share of the way from minimum to maximum, 0 to 1, taken from the rounded value when
    // whole numbers are on.
    float normalizedValue() const;
    // Clamps the share first, then goes through SetValue, so it notifies. In a range of 10 to 20,
    // 0.25 asks for 12.5, which becomes 13 with whole numbers.
    void SetNormalizedValue(float v);
    Direction direction() const { return mDirection; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return mFillRect.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return mHandleRect.Get(); }
    void SetHandleRect(RectTransform* r);

    // Raised once the value is stored and drawn, so a listener that reads value() sees the new
    // one.
    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

protected:
    // Runs the base version first for the tint, then settles the value.
    void OnEnable() override;

private:
    // The single path by which the value changes; writing mValue elsewhere would skip clamping and
    // drawing.
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& eventData);
    // 0 for the horizontal directions, 1 for the vertical ones.
    int axis() const { return mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft ? 0 : 1; }
    // True for leftward and downward growth; UpdateVisuals and UpdateDrag both mirror the share,
    // so the handle follows the pointer.
    bool reverse() const { return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom; }

    float mMinValue = 0;
    float mMaxValue = 1;
    bool mWholeNumbers = false;
    // In the units of the range, not a share of it.
    float mValue = 0;
    Direction mDirection = Direction::LeftToRight;
    Ref<RectTransform> mFillRect;
    Ref<RectTransform> mHandleRect;
    // From the handle's centre to the grabbed point; zero when the press fell outside the handle.
    Vector2 mOffset{};
};

}  // namespace engine::ui
