// Script bindings of the UI toolkit's controls under Engine.UI: selectables, buttons, toggles,
// sliders and input fields, with their events.
#include "engine/lua/LuaBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/bind_ui_event.h"

namespace engine::lua {

using ButtonEvent = LuaUIEvent<ui::Button>;
using ToggleEvent = LuaUIEvent<ui::Toggle, bool>;
using SliderEvent = LuaUIEvent<ui::Slider, float>;
using InputFieldEvent = LuaUIEvent<ui::InputField, const std::string&>;

template <>
struct LuaStack<ButtonEvent> : LuaCopyStack<ButtonEvent> {};
template <>
struct LuaStack<ToggleEvent> : LuaCopyStack<ToggleEvent> {};
template <>
struct LuaStack<SliderEvent> : LuaCopyStack<SliderEvent> {};
template <>
struct LuaStack<InputFieldEvent> : LuaCopyStack<InputFieldEvent> {};

void BindUIControls(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace ui;

    b.Class<Selectable>("Engine.UI.Selectable")
        .Doc("The base of the UI controls: interactability and a colour tint per state.")
        .Base<Behaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Doc("Whether the control takes input; false tints it as disabled.")
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
        .Doc("The graphic tinted for the normal, highlighted, pressed and disabled states.")
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Doc("True when interactable, active and enabled, and no canvas group above forbids it.");

    BindUIEvent<ButtonEvent, Button>(b, "Engine.UI.ButtonClickedEvent",
                                     "The click event of a button; its listeners get no arguments.");
    b.Class<Button>("Engine.UI.Button")
        .Doc("A control that reports a click: a press and a release over it.")
        .Base<Selectable>()
        .ReadOnly("onClick", UIEventOf<ButtonEvent, Button>(&Button::onClick))
        .Doc("The event raised on each click.")
        .Method("Press", &Button::Press)
        .Doc("Clicks the button from code as a pointer would; nothing when not interactable.");

    BindUIEvent<ToggleEvent, Toggle, bool>(b, "Engine.UI.ToggleEvent",
                                           "The value event of a toggle; its listeners get the new isOn value.");
    b.Class<Toggle>("Engine.UI.Toggle")
        .Doc("An on/off control; a click flips isOn.")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Doc("Whether the toggle is on; setting a new value raises onValueChanged.")
        .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
        .Doc("The check mark graphic, shown while isOn is true.")
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, V{"value"})
        .Doc("Sets isOn without raising onValueChanged.")
        .ReadOnly("onValueChanged", UIEventOf<ToggleEvent, Toggle>(&Toggle::onValueChanged))
        .Doc("The event raised with the new value whenever isOn changes.");

    BindUIEvent<SliderEvent, Slider, float>(b, "Engine.UI.SliderEvent",
                                            "The value event of a slider; its listeners get the new value.");
    b.Class<Slider>("Engine.UI.Slider")
        .Doc("A value between a minimum and a maximum, shown by a fill and a handle.")
        .Base<Selectable>()
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Doc("The lowest value; the value is clamped again when it changes.")
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Doc("The highest value; the value is clamped again when it changes.")
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Doc("True rounds the value to whole numbers.")
        .Property("value", &Slider::value, &Slider::SetValue)
        .Doc("The value, clamped to the range; setting a new one raises onValueChanged.")
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Doc("The value as a fraction of the range, 0 to 1.")
        .Property("fillRect", &Slider::fillRect, &Slider::SetFillRect)
        .Doc("The rectangle stretched to show the value; nil for none.")
        .Property("handleRect", &Slider::handleRect, &Slider::SetHandleRect)
        .Doc("The rectangle moved to the value's place; nil for none.")
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, V{"value"})
        .Doc("Sets the value (clamped) without raising onValueChanged.")
        .ReadOnly("onValueChanged", UIEventOf<SliderEvent, Slider>(&Slider::onValueChanged))
        .Doc("The event raised with the new value whenever it changes.");

    BindUIEvent<InputFieldEvent, InputField, const std::string&>(
        b, "Engine.UI.InputFieldEvent", "A text event of an input field; its listeners get the text.");
    b.Class<InputField>("Engine.UI.InputField")
        .Doc("A text entry: a click focuses it and typed text goes in.")
        .Base<Selectable>()
        .Property(
            "text", [](const InputField& f) { return f.text(); }, [](InputField& f, const std::string& s) { f.SetText(s); })
        .Doc("The entered text; setting a new one raises onValueChanged.")
        .Property("textComponent", &InputField::textComponent, &InputField::SetTextComponent)
        .Doc("The Text label that shows the entered text.")
        .Property("characterLimit", &InputField::characterLimit, &InputField::SetCharacterLimit)
        .Doc("The most characters (code points) the text may hold; 0 means no limit.")
        .Property("readOnly", &InputField::readOnly, &InputField::SetReadOnly)
        .Doc("True keeps typing from changing the text.")
        .ReadOnly("isFocused", &InputField::isFocused)
        .Doc("True while the field takes typed text.")
        .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify, V{"value"})
        .Doc("Sets the text without raising onValueChanged.")
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Doc("Focuses the field for typing, when it is interactable.")
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .Doc("Ends the edit and raises onEndEdit with the text, when focused.")
        .ReadOnly("onValueChanged", UIEventOf<InputFieldEvent, InputField>(&InputField::onValueChanged))
        .Doc("The event raised with the text whenever it changes.")
        .ReadOnly("onEndEdit", UIEventOf<InputFieldEvent, InputField>(&InputField::onEndEdit))
        .Doc("The event raised with the text when an edit ends.");
}

}  // namespace engine::lua
