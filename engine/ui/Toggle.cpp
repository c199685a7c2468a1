/*
 * Keeps an on/off state and mirrors it in the alpha of the mark graphic. Clicks and both setters
 * go through Set, which alone raises onValueChanged.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* g) {
    mGraphic = g;
    UpdateMark();
}

void Toggle::Set(bool value, bool notify) {
    // An unchanged value raises no event, but the mark is still brought in line.
    if (mIsOn == value) {
        UpdateMark();
        return;
    }
    // Stored before Invoke, so listeners reading isOn see the new state.
    mIsOn = value;
    UpdateMark();
    if (notify) onValueChanged.Invoke(mIsOn);
}

void Toggle::UpdateMark() {
    if (Graphic* g = mGraphic.Get()) {
        Color c = g->rendererColor();
        c.a = mIsOn ? 1.0f : 0.0f;
        g->SetRendererColor(c);
    }
}

void Toggle::Start() { UpdateMark(); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

}  // namespace engine::ui
