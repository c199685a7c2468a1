// ui: tells the script when a drag ends with the scroll bar at its far end (value 1), the cue for
// loading the next part of a list. The drag is its own object's, or one of the bar's or the
// scroll view's when it sits elsewhere (an object without a drag handler hears no drag of its
// own): those it sees end once a frame.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace lumen {

class UIScrollbar : public engine::Behaviour, public engine::ui::IEndDragHandler {
public:
    static void Describe(auto& t) {
        t.Doc("Tells the script when a drag ends with the scroll bar at its far end.").Base(engine::As<engine::Behaviour>);
        t.Field("bar", &UIScrollbar::bar, "The scroll bar whose value is checked; nil checks nothing.")
            .Field("scrollRect", &UIScrollbar::scrollRect, "The scroll view whose drags end a check, beside the bar's own.",
                   engine::Face::TemplateOnly);
    }

    engine::Ref<engine::ui::Scrollbar> bar;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::function<void()> action;

    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void setCall(std::function<void()> func) { action = std::move(func); }

protected:
    void LateUpdate() override;
    void OnDestroy() override { action = nullptr; }

private:
    void DragEnded();
    engine::Ref<engine::GameObject> mWatchedDrag;  // a drag of the bar or the scroll view going on
};

}  // namespace lumen
