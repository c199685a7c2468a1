// Script bindings of the UI toolkit under Engine.UI: here the rectangles, canvases and layout;
// graphics and text, controls, scroll views and the event system have files of their own
// (bind_ui_*.cpp), so that each compiles on its own.
#include <tuple>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::lua {

namespace {

// RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, screenPoint [, camera]):
// answers whether the ray met the plane, and the local point.
std::tuple<bool, Vector2> ScreenToLocal(ui::RectTransform* rect, Vector2 p, render::Camera* cam) {
    // The C++ call writes its answer through a reference, which Lua has no counterpart for, so a
    // local variable receives it.
    Vector2 local;
    bool ok = ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, p, cam, local);
    // Both values go back together. The flag has to be tested first: when it is false, the point
    // is only what the call left in the variable and not a usable position.
    return {ok, local};
}

}  // namespace

// First of the UI families to be bound. It relies on BindCore for Transform and Behaviour, the
// bases of the components here.
void BindUIRects(LuaBinder& b) {
    using V = std::vector<std::string>;
    using namespace ui;

    // Bound in Engine and not in Engine.UI, ahead of the screen-point function that takes a
    // camera. It adds no members, so scripts can pass a camera along and use what Behaviour
    // offers.
    b.Class<render::Camera>("Engine.Camera").Base<Behaviour>();

    // Extends Transform, so a script also has position, parent, SetParent and the rest on a
    // rectangle.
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
            // The axis arrives as a plain integer because Axis is not bound as an enum here. The
            // cast does not check it, so the script must pass the number of one of the Axis
            // enumerators.
            r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
        }, V{"axis", "size"});

    // The camera is made optional by binding the function twice; the two-argument form passes a
    // null camera to ScreenToLocal. RectangleContainsScreenPoint is offered without a camera only.
    b.Class<RectTransformUtility>("Engine.UI.RectTransformUtility")
        .Static("ScreenPointToLocalPointInRectangle",
                [](RectTransform* r, Vector2 p) { return ScreenToLocal(r, p, nullptr); }, V{"rect", "screenPoint"})
        .Static("ScreenPointToLocalPointInRectangle", &ScreenToLocal, V{"rect", "screenPoint", "camera"})
        .Static("RectangleContainsScreenPoint",
                [](RectTransform* r, Vector2 p) { return RectTransformUtility::RectangleContainsScreenPoint(r, p); },
                V{"rect", "screenPoint"});

    // Bound just before Canvas, whose renderMode property uses these names.
    b.Enum<RenderMode>("Engine.UI.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                 {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                 {"WorldSpace", RenderMode::WorldSpace}});
    // isRootCanvas and rootCanvas have no setters, so a script can ask about them but not assign
    // them. ForceUpdateCanvases is static and is called on the class, not on one canvas.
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

    // uiScaleMode crosses as an integer in both directions, since ScaleMode is not bound as an
    // enum here. Both casts must stay in step, so that a value read from one scaler can be
    // assigned to another. Canvas.renderMode, by contrast, uses a bound enum.
    b.Class<CanvasScaler>("Engine.UI.CanvasScaler")
        .Base<Behaviour>()
        .Property("uiScaleMode", [](const CanvasScaler& s) { return static_cast<int>(s.uiScaleMode()); },
                  [](CanvasScaler& s, int m) { s.SetUIScaleMode(static_cast<CanvasScaler::ScaleMode>(m)); })
        .Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
        .Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor);

    // All four settings can be both read and written; enabled comes from Behaviour.
    b.Class<CanvasGroup>("Engine.UI.CanvasGroup")
        .Base<Behaviour>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

// The families in the order they have always been bound, bases before the classes using them.
void BindUI(LuaBinder& b) {
    // RegisterEngineBindings calls this after BindCore, so Transform and Behaviour are already
    // known when the rectangles and canvases name them as bases.
    BindUIRects(b);
    BindUIGraphics(b);
    BindUIControls(b);
    BindUIScrolling(b);
    BindUIEventSystem(b);
}

}  // namespace engine::lua
