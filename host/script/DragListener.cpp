/*
 * Forwards a UI element's pointer and drag events to script functions held in shared handles. Get
 * finds or adds the listener, the script fills in the handles, and each event then calls its
 * handle if that is set and alive. OnDrag also converts the screen position into a rectangle's
 * local coordinates before its call.
 */
#include "host/script/DragListener.h"

#include <stdexcept>

#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/bind_ui_types.h"

namespace lumen {

DragListener* DragListener::Get(engine::GameObject* go) {
    if (!go) throw std::invalid_argument("DragListener.Get: there is no scene object to listen on");
    if (auto* l = go->GetComponent<DragListener>()) return l;
    return go->AddComponent<DragListener>();
}

// The cast selects the Component overload; without it this function would call itself without end.
DragListener* DragListener::Get(engine::Transform* trans) { return Get(static_cast<engine::Component*>(trans)); }

DragListener* DragListener::Get(engine::Component* com) { return Get(com ? com->gameObject() : nullptr); }

void DragListener::SetCanvas(engine::GameObject* go) {
    canvas = go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr;
}

void DragListener::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    if (IsSet(onBeginDrag)) onBeginDrag->Call(gameObject(), eventData);
}

void DragListener::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!IsSet(onDrag)) return;
    mouseDrag = eventData.position;
    // An empty canvas falls back to the element's own rectangle, so SetCanvas with null lasts only
    // until the next reported movement.
    if (!canvas) canvas = dynamic_cast<engine::ui::RectTransform*>(transform());
    // The success flag does not matter: whatever position the conversion writes is reported.
    if (auto* rect = canvas.Get())
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, mouseDrag, eventData.enterEventCamera(),
                                                                             uiPos);
    // With no rectangle at all, uiPos keeps its last value, at first (0, 0).
    onDrag->Call(gameObject(), eventData, uiPos);
}

void DragListener::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (IsSet(onEndDrag)) onEndDrag->Call(gameObject(), eventData);
}

void DragListener::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (IsSet(onPointerDown)) onPointerDown->Call(gameObject(), eventData);
}

void DragListener::OnDrop(engine::ui::PointerEventData& eventData) {
    if (IsSet(onDrop)) onDrop->Call(gameObject(), eventData);
}

void DragListener::OnDestroy() {
    for (Handle* h : {&onPointerDown, &onBeginDrag, &onDrag, &onEndDrag, &onDrop}) {
        if (IsSet(*h)) (*h)->Dispose();
        // Dead handles are dropped too, though only live ones are disposed.
        h->reset();
    }
}

}  // namespace lumen
