/*
 * Calls the script's function when a drag ends with the bar's value at 1 or more. A drag on this
 * object arrives through OnEndDrag; one on the bar or the scroll view is found by polling the
 * event system in LateUpdate and kept in mWatchedDrag. Both routes meet in DragEnded.
 */
#include "host/ui/UIScrollbar.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

namespace lumen {

void UIScrollbar::OnEndDrag(engine::ui::PointerEventData&) { DragEnded(); }

void UIScrollbar::LateUpdate() {
    auto* events = engine::ui::EventSystem::current();
    engine::GameObject* drag = events && events->pointerData().dragging ? events->pointerData().pointerDrag() : nullptr;
    engine::GameObject* barObject = bar.Get() ? bar->gameObject() : nullptr;
    engine::GameObject* viewObject = scrollRect.Get() ? scrollRect->gameObject() : nullptr;
    // A drag on this object comes to OnEndDrag itself.
    bool watched = drag && drag != gameObject() && (drag == barObject || drag == viewObject);
    // The remembered drag is no longer the current one, so it has ended. The field is cleared
    // before the callback runs, so the same drag isn't reported twice.
    if (mWatchedDrag.Get() && mWatchedDrag.Get() != drag) {
        mWatchedDrag = nullptr;
        DragEnded();
    }
    mWatchedDrag = watched ? drag : nullptr;
}

void UIScrollbar::DragEnded() {
    engine::ui::Scrollbar* scrollbar = bar.Get();
    if (!scrollbar || scrollbar->value() < 1 || !action) return;
    // The copy keeps the function alive if the callback calls setCall or clears action.
    auto call = action;
    call();
}

}  // namespace lumen
