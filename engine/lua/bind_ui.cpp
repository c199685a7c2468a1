// Script bindings of the UI toolkit under Engine.UI. A control's event (button.onClick, ...) is
// an object that names the control, so a script that keeps it after the control is gone gets a
// clear error instead of a dangling list.
#include <stdexcept>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaUITypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace engine::lua {

namespace {

template <class Owner, class... Args>
struct EventRef {
    Ref<Owner> owner;
    ui::UIEvent<Args...> Owner::*member = nullptr;

    ui::UIEvent<Args...>& Get() const {
        Owner* o = owner.Get();
        if (!o) throw std::runtime_error("the control of this event has been destroyed");
        return o->*member;
    }
};

using ButtonEvent = EventRef<ui::Button>;
using ToggleEvent = EventRef<ui::Toggle, bool>;
using SliderEvent = EventRef<ui::Slider, float>;
using ScrollbarEvent = EventRef<ui::Scrollbar, float>;
using InputFieldEvent = EventRef<ui::InputField, const std::string&>;
using ScrollRectEvent = EventRef<ui::ScrollRect, Vector2>;

template <class E, class Owner, class... Args>
void BindEvent(LuaBinder& b, const std::string& name) {
    using Listener = typename ui::UIEvent<Args...>::Listener;
    b.Class<E>(name)
        .Method("AddListener", [](const E& e, Listener l) { return e.Get().AddListener(std::move(l)); }, {"call"})
        .Method("RemoveListener", [](const E& e, int token) { e.Get().RemoveListener(token); }, {"token"})
        .Method("RemoveAllListeners", [](const E& e) { e.Get().RemoveAllListeners(); })
        .ReadOnly("listenerCount", [](const E& e) { return e.Get().listenerCount(); })
        .Method("Invoke", [](const E& e, std::decay_t<Args>... args) { e.Get().Invoke(args...); });
}

template <class E, class Owner, class Member>
auto EventOf(Member member) {
    return [member](Owner& o) { return E{Ref<Owner>(&o), member}; };
}

// RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, screenPoint [, camera]):
// answers whether the ray met the plane, and the local point.
std::tuple<bool, Vector2> ScreenToLocal(ui::RectTransform* rect, Vector2 p, render::Camera* cam) {
    Vector2 local;
    bool ok = ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, p, cam, local);
    return {ok, local};
}

}  // namespace

template <>
struct LuaStack<ButtonEvent> : LuaCopyStack<ButtonEvent> {};
template <>
struct LuaStack<ToggleEvent> : LuaCopyStack<ToggleEvent> {};
template <>
struct LuaStack<SliderEvent> : LuaCopyStack<SliderEvent> {};
template <>
struct LuaStack<ScrollbarEvent> : LuaCopyStack<ScrollbarEvent> {};
template <>
struct LuaStack<InputFieldEvent> : LuaCopyStack<InputFieldEvent> {};
template <>
struct LuaStack<ScrollRectEvent> : LuaCopyStack<ScrollRectEvent> {};

void BindUI(LuaBinder& b) {
    using V = std::vector<std::string>;
    using namespace ui;

    b.Class<render::Camera>("Engine.Camera").Base<Behaviour>();

    b.Class<RectTransform>("Engine.UI.RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .ReadOnly("rect", &RectTransform::rect)
        .Method("SetSizeWithCurrentAnchors", [](RectTransform& r, int axis, float size) {
            r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
        }, V{"axis", "size"});

    b.Class<RectTransformUtility>("Engine.UI.RectTransformUtility")
        .Static("ScreenPointToLocalPointInRectangle",
                [](RectTransform* r, Vector2 p) { return ScreenToLocal(r, p, nullptr); }, V{"rect", "screenPoint"})
        .Static("ScreenPointToLocalPointInRectangle", &ScreenToLocal, V{"rect", "screenPoint", "camera"})
        .Static("RectangleContainsScreenPoint",
                [](RectTransform* r, Vector2 p) { return RectTransformUtility::RectangleContainsScreenPoint(r, p); },
                V{"rect", "screenPoint"});

    b.Enum<RenderMode>("Engine.UI.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                 {"WorldSpace", RenderMode::WorldSpace}});
    b.Class<Canvas>("Engine.UI.Canvas")
        .Base<Behaviour>()
        .Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
        .ReadOnly("isRootCanvas", &Canvas::isRootCanvas)
        .ReadOnly("rootCanvas", &Canvas::rootCanvas)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);

    b.Class<CanvasScaler>("Engine.UI.CanvasScaler")
        .Base<Behaviour>()
        .Property("uiScaleMode", [](const CanvasScaler& s) { return static_cast<int>(s.uiScaleMode()); },
                  [](CanvasScaler& s, int m) { s.SetUIScaleMode(static_cast<CanvasScaler::ScaleMode>(m)); })
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor);

    b.Class<CanvasGroup>("Engine.UI.CanvasGroup")
        .Base<Behaviour>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);

    b.Class<Graphic>("Engine.UI.Graphic")
        .Base<Behaviour>()
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .ReadOnly("rectTransform", &Graphic::rectTransform)
        .ReadOnly("canvas", &Graphic::canvas)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha, V{"alpha", "duration", "ignoreTimeScale"})
        .Method("CrossFadeColor", &Graphic::CrossFadeColor, V{"targetColor", "duration", "ignoreTimeScale", "useAlpha"});
    b.Class<MaskableGraphic>("Engine.UI.MaskableGraphic").Base<Graphic>();

    b.Enum<Image::Type>("Engine.UI.ImageType", {{"Simple", Image::Type::Simple},
                                                 {"Sliced", Image::Type::Sliced},
                                                 {"Tiled", Image::Type::Tiled},
                                                 {"Filled", Image::Type::Filled}});
    b.Class<Image>("Engine.UI.Image")
        .Base<MaskableGraphic>()
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect)
        .Method("SetNativeSize", &Image::SetNativeSize);

    b.Class<RawImage>("Engine.UI.RawImage")
        .Base<MaskableGraphic>()
        .Property("texture", &RawImage::texture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);

    b.Class<Text>("Engine.UI.Text")
        .Base<MaskableGraphic>()
        .Property("text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& s) { t.SetText(s); })
        .Property("font", &Text::font, &Text::SetFont)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .ReadOnly("preferredWidth", &Text::preferredWidth)
        .ReadOnly("preferredHeight", &Text::preferredHeight);

    b.Class<Selectable>("Engine.UI.Selectable")
        .Base<Behaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::SetTargetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable);

    BindEvent<ButtonEvent, Button>(b, "Engine.UI.ButtonClickedEvent");
    b.Class<Button>("Engine.UI.Button")
        .Base<Selectable>()
        .ReadOnly("onClick", EventOf<ButtonEvent, Button>(&Button::onClick))
        .Method("Press", &Button::Press);

    BindEvent<ToggleEvent, Toggle, bool>(b, "Engine.UI.ToggleEvent");
    b.Class<Toggle>("Engine.UI.Toggle")
        .Base<Selectable>()
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOn)
        .Property("graphic", &Toggle::graphic, &Toggle::SetGraphic)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify, V{"value"})
        .ReadOnly("onValueChanged", EventOf<ToggleEvent, Toggle>(&Toggle::onValueChanged));

    BindEvent<SliderEvent, Slider, float>(b, "Engine.UI.SliderEvent");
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
        .ReadOnly("onValueChanged", EventOf<SliderEvent, Slider>(&Slider::onValueChanged));

    BindEvent<InputFieldEvent, InputField, const std::string&>(b, "Engine.UI.InputFieldEvent");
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
        .ReadOnly("onValueChanged", EventOf<InputFieldEvent, InputField>(&InputField::onValueChanged))
        .ReadOnly("onEndEdit", EventOf<InputFieldEvent, InputField>(&InputField::onEndEdit));

    BindEvent<ScrollbarEvent, Scrollbar, float>(b, "Engine.UI.ScrollbarEvent");
    b.Class<Scrollbar>("Engine.UI.Scrollbar")
        .Base<Selectable>()
        .Property("value", &Scrollbar::value, [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Property("size", &Scrollbar::size, &Scrollbar::SetSize)
        .Property("numberOfSteps", &Scrollbar::numberOfSteps, &Scrollbar::SetNumberOfSteps)
        .Property("handleRect", &Scrollbar::handleRect, &Scrollbar::SetHandleRect)
        .ReadOnly("onValueChanged", EventOf<ScrollbarEvent, Scrollbar>(&Scrollbar::onValueChanged));

    BindEvent<ScrollRectEvent, ScrollRect, Vector2>(b, "Engine.UI.ScrollRectEvent");
    b.Class<ScrollRect>("Engine.UI.ScrollRect")
        .Base<Behaviour>()
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
        .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
        .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
        .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
        .Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Property("normalizedPosition",
                  [](const ScrollRect& s) { return Vector2{s.horizontalNormalizedPosition(), s.verticalNormalizedPosition()}; },
                  [](ScrollRect& s, Vector2 v) { s.SetNormalizedPosition(v); })
        .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar, &ScrollRect::SetHorizontalScrollbar)
        .Property("verticalScrollbar", &ScrollRect::verticalScrollbar, &ScrollRect::SetVerticalScrollbar)
        .ReadOnly("dragging", &ScrollRect::dragging)
        .Method("StopMovement", &ScrollRect::StopMovement)
        .ReadOnly("onValueChanged", EventOf<ScrollRectEvent, ScrollRect>(&ScrollRect::onValueChanged));

    b.Class<PointerEventData>("Engine.UI.PointerEventData")
        .Static("New", [] { return std::make_shared<PointerEventData>(); })
        .Property("position", &PointerEventData::position)
        .Property("delta", &PointerEventData::delta)
        .Property("pressPosition", &PointerEventData::pressPosition)
        .Property("pointerId", &PointerEventData::pointerId)
        .Property("clickCount", &PointerEventData::clickCount)
        .Property("dragging", &PointerEventData::dragging)
        .Property("eligibleForClick", &PointerEventData::eligibleForClick)
        .ReadOnly("pointerEnter", &PointerEventData::pointerEnter)
        .ReadOnly("pointerPress", &PointerEventData::pointerPress)
        .ReadOnly("rawPointerPress", &PointerEventData::rawPointerPress)
        .ReadOnly("pointerDrag", &PointerEventData::pointerDrag)
        .ReadOnly("pressEventCamera", [](const PointerEventData& e) { return const_cast<render::Camera*>(e.pressEventCamera()); })
        .ReadOnly("enterEventCamera", [](const PointerEventData& e) { return const_cast<render::Camera*>(e.enterEventCamera()); })
        .ReadOnly("used", &PointerEventData::used)
        .Method("Use", &PointerEventData::Use)
        .Method("IsPointerMoving", &PointerEventData::IsPointerMoving);

    b.Class<EventSystem>("Engine.UI.EventSystem")
        .Base<Behaviour>()
        .StaticReadOnly("current", &EventSystem::current)
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject, &EventSystem::SetSelectedGameObject)
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject);
}

}  // namespace engine::lua
