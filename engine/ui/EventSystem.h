// ui: turns this frame's pointer events (window, input replay or tests, through the input
// module) into UI events: raycasts through the canvases front to back and sends enter/exit,
// down/up/click, initialize-potential-drag, begin-drag/drag/end-drag (past a 10-pixel threshold)
// and drop to the handlers on the hit object or above it. One pointer; one event system is
// current at a time (the latest enabled).
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine::ui {

class EventSystem : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Turns pointer input into UI events for the objects under the pointer.").Base(As<Behaviour>);
        t.Property("pixelDragThreshold", &EventSystem::pixelDragThreshold, &EventSystem::SetPixelDragThreshold,
                   "Pixels the pointer must move before a drag begins; 0 or more.");
    }
    EventSystem() = default;

    static EventSystem* current();

    int pixelDragThreshold() const { return mPixelDragThreshold; }
    void SetPixelDragThreshold(int px) { mPixelDragThreshold = px < 0 ? 0 : px; }
    GameObject* currentSelectedGameObject() const { return mSelected.Get(); }
    // Sends deselect to the old object and select to the new one.
    void SetSelectedGameObject(GameObject* go);
    // True when the pointer is over an object that a raycast hits.
    bool IsPointerOverGameObject() const;
    const PointerEventData& pointerData() const { return mPointer; }

    // Every hit under the pointer position of `eventData`, front first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Handles the current frame's pointer events (the input phase calls this once per frame).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleSample(int action, Vector2 position);
    void UpdateHover(Vector2 position);
    void Press();
    void Release();
    void DragStep();
    void EnterExit(GameObject* newEnter);

    int mPixelDragThreshold = 10;
    Ref<GameObject> mSelected;
    PointerEventData mPointer;
    bool mPressed = false;
    int mProcessedFrame = -1;
};

}  // namespace engine::ui
