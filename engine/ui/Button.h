// ui: a control that reports a click (press and release over it) through onClick.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Describe(auto& t) {
        t.Doc("A control that reports a click: a press and a release over it.").Base(As<Selectable>);
    }
    Button() = default;

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code, as a pointer click would (when interactable).
    void Press();
};

}  // namespace engine::ui
