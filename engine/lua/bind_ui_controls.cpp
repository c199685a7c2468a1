// Script bindings of the UI toolkit's controls under Engine.UI: selectables, buttons, toggles,
// sliders and input fields, with their events.
#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaUIEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::lua {

using ButtonEvent = LuaUIEvent<ui::Button>;
using ToggleEvent = LuaUIEvent<ui::Toggle, bool>;
using SliderEvent = LuaUIEvent<ui::Slider, float>;
using InputFieldEvent = LuaUIEvent<ui::InputField, const std::string&>;

// An explicit specialisation must be declared before the first use that would instantiate LuaStack
// for the same type, so these four stand ahead of BindUIControls. Another event alias needs its
// own specialisation in the same place.
template <>
struct LuaStack<ButtonEvent> : LuaCopyStack<ButtonEvent> {};
template <>
struct LuaStack<ToggleEvent> : LuaCopyStack<ToggleEvent> {};
template <>
struct LuaStack<SliderEvent> : LuaCopyStack<SliderEvent> {};
template <>
struct LuaStack<InputFieldEvent> : LuaCopyStack<InputFieldEvent> {};

// Registers Selectable ahead of the four controls that name it as Base, and each event type just
// before the control whose property returns it. Keep both orders when adding a control.
void BindUIControls(LuaBinder& b) {
    using V = std::vector<std::string>;
    using namespace ui;

    // The interactable property and the IsInteractable method go to different member functions, so
    // a script reading one is not reading the other under a second name.
    b.Class<Selectable>("Engine.UI.Selectable")
        .Base<Behaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable);

    // A click carries no payload, so nothing follows the owner type. The other events repeat their
    // payload type after the owner, and it has to match the one in the alias.
    BindUIEvent<ButtonEvent, Button>(b, "Engine.UI.ButtonClickedEvent");
    // onClick is read-only: a script reaches the button's own event through the member pointer
    // given to UIEventOf and cannot assign another event in its place.
    b.Class<Button>("Engine.UI.Button")
        .Base<Selectable>()
        .ReadOnly("onClick", UIEventOf<ButtonEvent, Button>(&Button::onClick))
        .Method("Press", &Button::Press);

    BindUIEvent<ToggleEvent, Toggle, bool>(b, "Engine.UI.ToggleEvent");
    // Assigning isOn from a script runs SetIsOn, while SetIsOnWithoutNotify is a separate entry
    // point that takes the same kind of value. The list after it names its one parameter.
    b.Class<Toggle>("Engine.UI.Toggle")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, V{"value"})
        .ReadOnly("onValueChanged", UIEventOf<ToggleEvent, Toggle>(&Toggle::onValueChanged));

    BindUIEvent<SliderEvent, Slider, float>(b, "Engine.UI.SliderEvent");
    // value and normalizedValue each have their own getter and setter on Slider; no conversion
    // between the two happens in the binding.
    b.Class<Slider>("Engine.UI.Slider")
        .Base<Selectable>()
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("value", &Slider::value, &Slider::SetValue)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Property("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, V{"value"})
        .ReadOnly("onValueChanged", UIEventOf<SliderEvent, Slider>(&Slider::onValueChanged));

    // One registration is enough for both onValueChanged and onEndEdit, because both are exposed
    // as InputFieldEvent.
    BindUIEvent<InputFieldEvent, InputField, const std::string&>(b, "Engine.UI.InputFieldEvent");
    // The text property goes through lambdas: the getter returns by value, so the binder gets no
    // reference into the field, and the setter returns nothing whatever SetText returns.
    b.Class<InputField>("Engine.UI.InputField")
        .Base<Selectable>()
        .Property("text", [](const InputField& f) { return f.text(); }, [](InputField& f, const std::string& s) { f.SetText(s); })
        .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Property("readOnly", &InputField::readOnly, &InputField::SetReadOnly)
        .ReadOnly("isFocused", &InputField::isFocused)
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify, V{"value"})
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .ReadOnly("onValueChanged", UIEventOf<InputFieldEvent, InputField>(&InputField::onValueChanged))
        .ReadOnly("onEndEdit", UIEventOf<InputFieldEvent, InputField>(&InputField::onEndEdit));
}

}  // namespace engine::lua
