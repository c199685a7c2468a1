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
    static void Describe(auto& t) {
        t.Doc("An on/off control; a click flips isOn.").Base(As<Selectable>);
        t.Property("isOn", &Toggle::isOn, &Toggle::SetIsOn,
                   "Whether the toggle is on; setting a new value raises onValueChanged.")
            .Property(
                "graphic", [](const Toggle& x) { return x.mGraphic; },
                [](Toggle& x, Ref<Graphic> g) { x.SetGraphic(g.Get()); },
                "The check mark graphic, shown while isOn is true.");
    }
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
