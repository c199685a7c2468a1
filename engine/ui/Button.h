// ui: a control that reports a click (press and release over it) through onClick.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Describe(TypeBuilder<Button>& t);
    Button() = default;

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code, as a pointer click would (when interactable).
    void Press();
};

}  // namespace engine::ui
