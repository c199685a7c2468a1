// script: the drag bridge a script attaches to a UI element: script functions for the press,
// the start, each movement and the end of a drag, and a drop onto the element. Movements are
// also reported in the local coordinates of a chosen rectangle (the element's own by default).
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/lua/LuaFunction.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace lumen {

class DragListener : public engine::Behaviour,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IDropHandler {
public:
    static void Describe(auto& t) {
        t.Doc("The drag bridge of a UI element: script functions for pointer down, drag begin, moves, end and drop.")
            .Base(engine::As<engine::Behaviour>);
    }

    using Handle = std::shared_ptr<engine::lua::LuaFunction>;

    // Each is called with (element, event); onDrag also with uiPos.
    Handle onBeginDrag;
    Handle onDrag;
    Handle onEndDrag;
    Handle onPointerDown;
    Handle onDrop;
    // Screen position of the latest drag event.
    engine::Vector2 mouseDrag;
    // The latest drag position in the local coordinates of `canvas`.
    engine::Vector2 uiPos{0, 0};
    engine::Ref<engine::ui::RectTransform> canvas;

    static DragListener* Get(engine::GameObject* go);
    static DragListener* Get(engine::Transform* trans);
    static DragListener* Get(engine::Component* com);
    // Drags are reported in `go`'s rectangle from now on (none when it has no rectangle).
    void SetCanvas(engine::GameObject* go);

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrop(engine::ui::PointerEventData& eventData) override;

    static bool IsSet(const Handle& h) { return h && h->IsAlive(); }

protected:
    void OnDestroy() override;
};

}  // namespace lumen
