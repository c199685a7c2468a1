// ui: an on/off control; a click flips isOn, which shows or hides its check mark graphic and is
// reported through onValueChanged.
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(TypeBuilder<Toggle>& t);
    Toggle() = default;

    bool isOn() const { return mIsOn; }
    // Notifies onValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* graphic() const { return mGraphic.Get(); }
    void SetGraphic(Graphic* g);

    UIEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void Set(bool value, bool notify);
    void UpdateMark();
    bool mIsOn = true;
    Ref<Graphic> mGraphic;
};

}  // namespace engine::ui
