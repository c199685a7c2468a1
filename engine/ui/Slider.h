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

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    static void Describe(TypeBuilder<Slider>& t);
    Slider() = default;

    float minValue() const { return mMinValue; }
    void SetMinValue(float v);
    float maxValue() const { return mMaxValue; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return mWholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const;
    // Clamped to the range (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return mDirection; }
    void SetDirection(Direction d);
    RectTransform* fillRect() const { return mFillRect.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return mHandleRect.Get(); }
    void SetHandleRect(RectTransform* r);

    UIEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return mDirection == Direction::LeftToRight || mDirection == Direction::RightToLeft ? 0 : 1; }
    bool reverse() const { return mDirection == Direction::RightToLeft || mDirection == Direction::TopToBottom; }

    float mMinValue = 0;
    float mMaxValue = 1;
    bool mWholeNumbers = false;
    float mValue = 0;
    Direction mDirection = Direction::LeftToRight;
    Ref<RectTransform> mFillRect;
    Ref<RectTransform> mHandleRect;
    Vector2 mOffset{};
};

}  // namespace engine::ui
