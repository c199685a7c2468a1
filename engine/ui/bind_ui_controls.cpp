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

// The four specialisations must stand before the first use of LuaStack with these types in the
// function below; specialising a template after it has been instantiated is an error. What gets
// copied is the small handle, an owner reference and a member pointer, and not the control's list
// of listeners.
template <>
struct LuaStack<ButtonEvent> : LuaCopyStack<ButtonEvent> {};
template <>
struct LuaStack<ToggleEvent> : LuaCopyStack<ToggleEvent> {};
template <>
struct LuaStack<SliderEvent> : LuaCopyStack<SliderEvent> {};
template <>
struct LuaStack<InputFieldEvent> : LuaCopyStack<InputFieldEvent> {};

// For each control the event class is bound first and the control that exposes it follows.
void BindUIControls(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace ui;

    // Only the combined answer is offered as a method, so scripts need not repeat the checks for
    // the groups above.
    b.Class<Selectable>("Engine.UI.Selectable")
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Doc("True when interactable, active and enabled, and no canvas group above forbids it.");

    // The argument pack is empty here, so the listener type takes nothing, the callback gets no
    // parameter name and Invoke is called without values.
    BindUIEvent<ButtonEvent, Button>(b, "Engine.UI.ButtonClickedEvent",
                                     "The click event of a button; its listeners get no arguments.");
    // Each read of onClick builds a new handle naming the button and the member. Two reads
    // therefore give separate handles that reach the same listeners: one added through the first
    // can be removed through the second with its token. Once the button is destroyed, using a kept
    // handle throws.
    b.Class<Button>("Engine.UI.Button")
        .ReadOnly("onClick", UIEventOf<ButtonEvent, Button>(&Button::onClick))
        .Doc("The event raised on each click.")
        .Method("Press", &Button::Press)
        .Doc("Clicks the button from code as a pointer would; nothing when not interactable.");

    // The owner and argument types repeat those of the ToggleEvent alias and must stay equal to
    // them: the listener type is derived from this list, while the event it is added to comes from
    // the alias.
    BindUIEvent<ToggleEvent, Toggle, bool>(b, "Engine.UI.ToggleEvent",
                                           "The value event of a toggle; its listeners get the new isOn value.");
    // A listener that corrects its own toggle can use SetIsOnWithoutNotify, since that call does
    // not raise the event again.
    b.Class<Toggle>("Engine.UI.Toggle")
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, V{"value"})
        .Doc("Sets isOn without raising onValueChanged.")
        .ReadOnly("onValueChanged", UIEventOf<ToggleEvent, Toggle>(&Toggle::onValueChanged))
        .Doc("The event raised with the new value whenever isOn changes.");

    BindUIEvent<SliderEvent, Slider, float>(b, "Engine.UI.SliderEvent",
                                            "The value event of a slider; its listeners get the new value.");
    // normalizedValue and the value passed to SetValueWithoutNotify are on different scales. On a
    // slider from 0 to 10, a value of 2.5 reads as 0.25 normalised, while SetValueWithoutNotify
    // takes the 2.5.
    b.Class<Slider>("Engine.UI.Slider")
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue)
        .Doc("The value as a fraction of the range, 0 to 1.")
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify, V{"value"})
        .Doc("Sets the value (clamped) without raising onValueChanged.")
        .ReadOnly("onValueChanged", UIEventOf<SliderEvent, Slider>(&Slider::onValueChanged))
        .Doc("The event raised with the new value whenever it changes.");

    // Listeners take the text by const reference, but Invoke decays the type to a plain
    // std::string, so the call from a script owns its text while the listeners run.
    BindUIEvent<InputFieldEvent, InputField, const std::string&>(
        b, "Engine.UI.InputFieldEvent", "A text event of an input field; its listeners get the text.");
    // Both events share the one class InputFieldEvent; the member pointer stored in the handle
    // tells onValueChanged from onEndEdit. A listener on the first hears every change of the text,
    // one on the second only the end of an edit. The listeners of the two are kept apart, so a
    // token from one must not be used on the other.
    b.Class<InputField>("Engine.UI.InputField")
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
