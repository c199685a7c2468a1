/*
 * Runs the stored action when a drag ends with the bar at 1.
 */
#include "host/ui/UIScrollbar.h"

#include "engine/core/TypeRegistry.h"

namespace lumen {

void UIScrollbar::Describe(engine::TypeBuilder<UIScrollbar>& t) {
    t.Field("bar", &UIScrollbar::bar).Field("scrollRect", &UIScrollbar::scrollRect);
}

void UIScrollbar::OnEndDrag(engine::ui::PointerEventData&) {
    engine::ui::Scrollbar* scrollbar = bar.Get();
    if (!scrollbar || scrollbar->value() < 1 || !action) return;
    // The copy stays alive if the call replaces action.
    auto call = action;
    call();
}

}  // namespace lumen
