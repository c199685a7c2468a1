#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Kept in the order of enabling, so the last live entry is the current event system.
std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    // Dead entries go first, so back() is a live system. With A then B enabled the answer is B,
    // and A again once B is disabled.
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::OnEnable() {
    UISystem::EnsureInstalled();
    Enabled().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (mSelected.Get() == go) return;
    // Deselect goes out while mSelected still names the old object; select goes out after it names
    // the new one. Handlers that read the selection depend on this order.
    if (GameObject* old = mSelected.Get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(mPointer); });
    mSelected = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(mPointer); });
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (Canvas* c : Canvas::AllCanvases())
        for (GraphicRaycaster* r : c->gameObject()->GetComponents<GraphicRaycaster>())
            if (r->isActiveAndEnabled()) r->Raycast(eventData, results);
    // Front first: the higher sorting order, then what is drawn later.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        // Sorting order outranks depth: order 1 at depth 0 comes before order 0 at depth 9. Full
        // ties keep the order in which the raycasters were visited.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    // Numbered after the sort, so index is the rank from the front, with 0 the topmost hit.
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

// Answers from the last hover update; it casts no ray of its own.
bool EventSystem::IsPointerOverGameObject() const { return mPointer.pointerEnter() != nullptr; }

void EventSystem::Process() {
    if (!Runtime::HasCurrent()) return;
    int frame = Runtime::Current().frameCount();
    if (frame == mProcessedFrame) return;
    mProcessedFrame = frame;
    // The input phase has taken this frame's events in already (Input's hook runs first).
    LUMEN_ASSERT(input::Input::beganFrame() == frame);
    // Copy: handlers may queue more input, which belongs to the next frame.
    auto events = input::Input::pointerEvents();
    for (const auto& e : events) HandleSample(static_cast<int>(e.action), e.position);
    Vector2 scroll = input::Input::mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) {
        // The wheel scrolls what is under the pointer, wherever it was last seen.
        if (events.empty()) UpdateHover(input::Input::mousePosition());
        mPointer.scrollDelta = scroll;
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(mPointer.pointerCurrentRaycast.gameObject.Get(),
                                                        [&](IScrollHandler& h) { h.OnScroll(mPointer); });
        mPointer.scrollDelta = {};
    }
}

void EventSystem::UpdateHover(Vector2 position) {
    // Taken before the position is overwritten: moving from (10, 10) to (13, 14) gives (3, 4).
    mPointer.delta = position - mPointer.position;
    mPointer.position = position;
    std::vector<RaycastResult> hits;
    RaycastAll(mPointer, hits);
    // With no hit an empty result replaces the old one, so EnterExit receives null and exits the
    // whole old chain.
    mPointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    const Canvas* hitCanvas = nullptr;
    if (!hits.empty() && hits.front().module) hitCanvas = hits.front().module->canvas();
    mPointer.SetEnterEventCamera(hitCanvas ? hitCanvas->worldCamera() : nullptr);
    EnterExit(mPointer.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::EnterExit(GameObject* newEnter) {
    GameObject* old = mPointer.pointerEnter();
    if (old == newEnter) return;
    // Exit from the old object up to (not including) the first ancestor shared with the new one;
    // enter from the new object up to that ancestor.
    GameObject* common = nullptr;
    // The first match going up from the old object is the nearest shared ancestor. For siblings A
    // and B in a panel, moving from A to B exits A and enters B, and the panel hears nothing.
    // Without a shared ancestor both chains run to their roots.
    for (GameObject* a = old; a && !common; a = a->ParentObject())
        for (GameObject* b = newEnter; b; b = b->ParentObject())
            if (a == b) {
                common = a;
                break;
            }
    // The chains are taken before any handler runs: a handler may destroy objects at once.
    std::vector<Ref<GameObject>> exited, entered;
    for (GameObject* a = old; a && a != common; a = a->ParentObject()) exited.emplace_back(a);
    for (GameObject* b = newEnter; b && b != common; b = b->ParentObject()) entered.emplace_back(b);
    // Set before the calls below, so exit handlers already see the new object as pointerEnter.
    mPointer.SetPointerEnter(newEnter);
    for (auto& a : exited) {
        if (GameObject* g = a.Get())
            ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(mPointer); });
        // Runs even when the object has died, which also clears dead entries from the hovered
        // list.
        std::erase_if(mPointer.hovered, [&](const Ref<GameObject>& r) { return !r || r == a; });
    }
    for (auto& b : entered) {
        GameObject* g = b.Get();
        if (!g) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(mPointer); });
        // Checked again because the enter handler may have destroyed the object.
        if (b) mPointer.hovered.push_back(b);
    }
}

void EventSystem::HandleSample(int action, Vector2 position) {
    auto a = static_cast<input::PointerAction>(action);
    if (a == input::PointerAction::Down) {
        // Comes before UpdateHover, so the old press ends over its last known hit and not over the
        // new press point.
        if (mPressed) Release();  // a lost release: end the old press first
        UpdateHover(position);
        Press();
        return;
    }
    // A move (or the release point) first drags, then the release is handled there.
    UpdateHover(position);
    if (mPressed && mPointer.IsPointerMoving()) DragStep();
    // An up without a press in progress only moves the hover.
    if (a == input::PointerAction::Up && mPressed) Release();
}

void EventSystem::Press() {
    mPressed = true;
    PointerEventData& p = mPointer;
    p.Reset();
    p.eligibleForClick = true;
    // UpdateHover left the jump to the press point in delta; a press itself counts as no movement.
    p.delta = {};
    p.dragging = false;
    // Set anew for each press. A handler may clear it during the calls below, and DragStep then
    // begins the drag on the first move.
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.SetPressEventCamera(p.enterEventCamera());
    // Handlers may destroy objects at once, so the hit object is looked up again after each call.
    auto over = [&] { return p.pointerCurrentRaycast.gameObject.Get(); };

    // A press moves the selection (and ends a text edit elsewhere).
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over());
    // Pressing where nothing handles selection gives null here, which clears the current
    // selection.
    if (selectable != mSelected.Get()) SetSelectedGameObject(selectable);

    Ref<GameObject> pressedRef =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over(), [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    GameObject* pressed = pressedRef.Get();
    // An object that handles clicks but not presses still becomes the pressed object, so Release
    // can click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over());
    float now = Time::unscaledTime();
    // The gap runs from press to press on the same object: presses at 1.0, 1.2 and 1.4 count 1, 2,
    // 3, and one at 1.8 starts again at 1.
    if (pressed && pressed == p.lastPress() && now - p.clickTime < 0.3f)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.SetPointerPress(pressed);
    p.SetRawPointerPress(over());
    // Looked up separately from the pressed object, so a button inside a draggable list can take
    // the press while the list takes the drag.
    p.SetPointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(over()));
    if (GameObject* drag = p.pointerDrag())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::DragStep() {
    PointerEventData& p = mPointer;
    GameObject* drag = p.pointerDrag();
    if (!drag) return;
    if (!p.dragging) {
        Vector2 d = p.position - p.pressPosition;
        float threshold = static_cast<float>(mPixelDragThreshold);
        if (p.useDragThreshold && d.x * d.x + d.y * d.y < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A drag that started on something else than the pressed object takes the press from it.
    if (GameObject* pressed = p.pointerPress(); pressed && pressed != p.pointerDrag()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.SetPointerPress(nullptr);
        p.SetRawPointerPress(nullptr);
    }
    if (GameObject* d = p.pointerDrag()) ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release() {
    mPressed = false;
    PointerEventData& p = mPointer;
    // Handlers may destroy objects at once, so the hit object is looked up again after each call.
    auto over = [&] { return p.pointerCurrentRaycast.gameObject.Get(); };
    if (GameObject* pressed = p.pointerPress())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over());
    // A click needs the release over the same handler as the press. An object that is both pressed
    // and dragged stays eligible, so letting go over it sends a click instead of a drop, and
    // end-drag still follows.
    if (p.pointerPress() && p.pointerPress() == clickHandler && p.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    } else if (p.pointerDrag() && p.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over(), [&](IDropHandler& h) { h.OnDrop(p); });
    }
    if (GameObject* drag = p.pointerDrag(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.eligibleForClick = false;
    // Must be stored before the press is cleared: the next Press compares against it to count
    // repeated clicks.
    p.SetLastPress(p.pointerPress());
    p.SetPointerPress(nullptr);
    p.SetRawPointerPress(nullptr);
    p.SetPointerDrag(nullptr);
    p.dragging = false;
    p.pointerPressRaycast = {};
}

}  // namespace engine::ui
