// Script bindings of the UI toolkit's event system under Engine.UI: pointer event data and the
// event system.
#include <memory>

#include "engine/lua/LuaBinder.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/bind_ui_types.h"

namespace engine::lua {

// bind_ui_types.h has to be included above: it supplies the specialisation that passes
// PointerEventData to scripts as a copy. Without it the binder would fall back on the general
// LuaStack for this type.
void BindUIEventSystem(LuaBinder& b) {
    using namespace ui;

    // The plain values, from position to eligibleForClick, can be written, so a script that starts
    // from New can fill in an event of its own. The objects, the cameras and used have no setter;
    // a script changes used by calling Use. New returns a shared_ptr, which keeps the data alive
    // as long as something holds it. The two camera getters are lambdas because the C++ accessors
    // yield pointers to const, and the cast gives the binder the plain Camera pointer type used
    // elsewhere, as in ScreenToLocal. A nil camera is an ordinary answer for overlay canvases, so
    // scripts must allow for it.
    b.Class<PointerEventData>("Engine.UI.PointerEventData")
        .Doc("What the event system knows about the pointer when it sends an event.")
        .Static("New", [] { return std::make_shared<PointerEventData>(); })
        .Doc("Makes empty pointer data, for code that sends pointer events itself.")
        .Property("position", &PointerEventData::position)
        .Doc("The pointer's position in screen pixels, from the bottom left.")
        .Property("delta", &PointerEventData::delta)
        .Doc("How far the pointer moved since the previous event, in pixels.")
        .Property("pressPosition", &PointerEventData::pressPosition)
        .Doc("Where the press began, in screen pixels.")
        .Property("pointerId", &PointerEventData::pointerId)
        .Doc("An id of the pointer; the event system has one pointer and leaves it -1.")
        .Property("clickCount", &PointerEventData::clickCount)
        .Doc("How many clicks in a row this press makes; 2 for a double click.")
        .Property("dragging", &PointerEventData::dragging)
        .Doc("True while the pointer drags, once past the drag threshold.")
        .Property("eligibleForClick", &PointerEventData::eligibleForClick)
        .Doc("True while a release would still count as a click.")
        .ReadOnly("pointerEnter", &PointerEventData::pointerEnter)
        .Doc("The object the pointer is over now, or nil.")
        .ReadOnly("pointerPress", &PointerEventData::pointerPress)
        .Doc("The object that took the press (its down or click handler), or nil.")
        .ReadOnly("rawPointerPress", &PointerEventData::rawPointerPress)
        .Doc("The object under the pointer at the press, handler or not, or nil.")
        .ReadOnly("pointerDrag", &PointerEventData::pointerDrag)
        .Doc("The object being dragged, or nil.")
        .ReadOnly("pressEventCamera",
                  [](const PointerEventData& e) { return const_cast<render::Camera*>(e.pressEventCamera()); })
        .Doc("The camera of the canvas hit at the press; nil for an overlay canvas.")
        .ReadOnly("enterEventCamera",
                  [](const PointerEventData& e) { return const_cast<render::Camera*>(e.enterEventCamera()); })
        .Doc("The camera of the canvas under the pointer; nil for an overlay canvas.")
        .ReadOnly("used", &PointerEventData::used)
        .Doc("True once a handler has called Use.")
        .Method("Use", &PointerEventData::Use)
        .Doc("Marks the event as consumed, for a handler that wants no one else to act on it.")
        .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
        .Doc("True when the pointer moved since the previous event.");

    // current is static and read-only, so scripts can look up the event system but not replace it
    // by assignment. It may be nil, which a script must check before it goes on to the members
    // below. Assigning currentSelectedGameObject is more than a store: it runs
    // SetSelectedGameObject, so the handlers of the old and the new object can run during the
    // assignment. A handler that itself assigns the selection re-enters that call.
    b.Class<EventSystem>("Engine.UI.EventSystem")
        .StaticReadOnly("current", &EventSystem::current)
        .Doc("The event system in use (the latest enabled one), or nil.")
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject, &EventSystem::SetSelectedGameObject)
        .Doc("The selected object, or nil; setting it sends deselect, then select.")
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject)
        .Doc("True when the pointer is over an object that a raycast hits.");
}

}  // namespace engine::lua
