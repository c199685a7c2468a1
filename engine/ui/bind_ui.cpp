// Script bindings of the UI toolkit under Engine.UI: here the rectangles, canvases and layout;
// graphics and text, controls, scroll views and the event system have files of their own
// (bind_ui_*.cpp), so that each compiles on its own.
#include <tuple>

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
    // Filled through the reference parameter of the call below, then returned by value, so the
    // script never holds a pointer into this frame.
    Vector2 local;
    // The hit flag travels first and the point second. A script should test the flag before it
    // uses the point, since a ray that misses the plane has no meeting point to report.
    bool ok = ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, p, cam, local);
    return {ok, local};
}

}  // namespace

// Handed to the module by UI_MODULE's chain. V is shorthand for the parameter name lists, whose
// entries follow the order of the C++ parameters.
void BindUIRects(LuaBinder& b) {
    using V = LuaParamNames;
    using namespace ui;

    // Both offsets go through setters, so a script's write runs RectTransform's own code instead
    // of changing a bare field. rect has no setter: a script resizes through the offsets or
    // SetSizeWithCurrentAnchors and then reads rect again. Because the pivot is the origin, a
    // rectangle 100 wide with its pivot in the middle spans x from -50 to 50.
    b.Class<RectTransform>("Engine.UI.RectTransform")
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Doc("The lower-left corner's distance from the lower-left anchor.")
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax)
        .Doc("The upper-right corner's distance from the upper-right anchor.")
        .ReadOnly("rect", &RectTransform::rect)
        .Doc("The rectangle in local coordinates, with the pivot at 0, 0.")
        .Method(
            "SetSizeWithCurrentAnchors",
            [](RectTransform& r, int axis, float size) {
                // The script passes a plain number, so the cast relies on Axis numbering the width
                // 0 and the height 1. Renumbering that enumeration would silently swap the two for
                // scripts.
                r.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
            },
            V{"axis", "size"})
        .Doc("Sets the width (axis 0) or the height (axis 1), keeping the anchors.");

    // ScreenPointToLocalPointInRectangle is bound twice under one name. The form with two
    // arguments passes a null camera to the same ScreenToLocal, so both give back the same pair of
    // results. RectangleContainsScreenPoint is wrapped in a lambda that fixes the call to the
    // rectangle and the point.
    b.Class<RectTransformUtility>("Engine.UI.RectTransformUtility")
        .Doc("Conversions between screen points and UI rectangles.")
        .Static(
            "ScreenPointToLocalPointInRectangle", [](RectTransform* r, Vector2 p) { return ScreenToLocal(r, p, nullptr); },
            V{"rect", "screenPoint"})
        .Doc("Answers hit and the screen point in rect's local space; camera is nil for overlay canvases.")
        .Static("ScreenPointToLocalPointInRectangle", &ScreenToLocal, V{"rect", "screenPoint", "camera"})
        .Static(
            "RectangleContainsScreenPoint",
            [](RectTransform* r, Vector2 p) { return RectTransformUtility::RectangleContainsScreenPoint(r, p); },
            V{"rect", "screenPoint"})
        .Doc("True when the screen point in pixels falls inside the rectangle of an overlay canvas.");

    // Each script name is paired by hand with its enumerator, so a mode added to RenderMode stays
    // unnamed in this table until it gets an entry here.
    b.Enum<RenderMode>("Engine.UI.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                {"WorldSpace", RenderMode::WorldSpace}});
    // Writes to sortingOrder, scaleFactor and worldCamera call the setters, which is where a rule
    // such as ignoring a scale of 0 or less can take effect. isRootCanvas and rootCanvas are
    // read-only because they describe where the canvas sits in the hierarchy, which a script
    // changes by moving objects.
    b.Class<Canvas>("Engine.UI.Canvas")
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder)
        .Doc("Drawing order among canvases, higher in front; nested ones without override use the root.")
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor)
        .Doc("Pixels per canvas unit, usually set by a CanvasScaler; 0 or less is ignored.")
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
        .Doc("The camera of a camera-space or world-space canvas; nil for an overlay.")
        .ReadOnly("isRootCanvas", &Canvas::isRootCanvas)
        .Doc("True when no canvas is above this one.")
        .ReadOnly("rootCanvas", &Canvas::rootCanvas)
        .Doc("The topmost canvas above this one; itself when it is a root.")
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases)
        .Doc("Places every root canvas over the screen now, to read sizes within the frame.");
}

}  // namespace engine::lua
