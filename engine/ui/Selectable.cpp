#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

void Selectable::Awake() {
    // A control without a target graphic tints the graphic on its own object, as authored UIs expect.
    if (!mTargetGraphic) mTargetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool v) {
    mInteractable = v;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    // Computed on each call, so a change in a canvas group counts without a notice to this
    // control.
    return mInteractable && isActiveAndEnabled() && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    mTargetGraphic = g;
    UpdateTint();
}

void Selectable::SetColors(const ColorBlock& c) {
    mColors = c;
    UpdateTint();
}

void Selectable::UpdateTint() {
    // A control that is not live leaves its graphic untinted (OnDisable cleared it); OnEnable
    // tints it again. So a template that sets the graphic while the tree is asleep tints nothing.
    Graphic* g = mTargetGraphic.Get();
    if (!g || mTransition != Transition::ColorTint || !isActiveAndEnabled()) return;
    Color c = mColors.normalColor;
    if (!IsInteractable())
        c = mColors.disabledColor;
    else if (mPointerDown)
        c = mColors.pressedColor;
    else if (mPointerInside)
        c = mColors.highlightedColor;
    float m = mColors.colorMultiplier;
    g->SetRendererColor({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled while pressed does not come back looking pressed.
    mPointerDown = mPointerInside = false;
    if (Graphic* g = mTargetGraphic.Get(); g && mTransition == Transition::ColorTint) g->SetRendererColor(Color::white());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    mPointerDown = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    mPointerDown = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    UpdateTint();
}

void Selectable::OnSelect(PointerEventData&) { mSelected = true; }
void Selectable::OnDeselect(PointerEventData&) { mSelected = false; }

}  // namespace engine::ui
