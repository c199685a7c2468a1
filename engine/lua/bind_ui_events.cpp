// Script bindings of the UI toolkit's event system under Engine.UI: pointer event data and the
// event system.
#include <memory>

#include "engine/lua/EngineBindings.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaUITypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine::lua {

// Neither class here has a bound event of its own, so unlike BindUIControls this function needs no
// LuaStack specialisations or BindUIEvent calls.
void BindUIEventSystem(LuaBinder& b) {
    using namespace ui;

    // New hands out a shared_ptr, so event data made by a script has shared ownership. Position,
    // press and click state can be written, while the pointer targets can just be read. The two
    // camera getters cast away const because the accessors give a const pointer and scripts are
    // handed a plain Camera pointer; they pass on a raw pointer and take no ownership.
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

    // current is read from the class itself and cannot be assigned by scripts. Assigning
    // currentSelectedGameObject runs SetSelectedGameObject, so a selection made by a script takes
    // the same route as a C++ call to that setter.
    b.Class<EventSystem>("Engine.UI.EventSystem")
        .Base<Behaviour>()
        .StaticReadOnly("current", &EventSystem::current)
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold)
        .Property("currentSelectedGameObject", &EventSystem::currentSelectedGameObject, &EventSystem::SetSelectedGameObject)
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject);
}

}  // namespace engine::lua
