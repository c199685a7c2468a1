// ui: after a drag, glides the scroll view's content so that the active child nearest to the
// window's centre sits at the centre, and tells the script which child that is.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace lumen {

class ScrollRectAutoCenter : public engine::Behaviour, public engine::ui::IEndDragHandler {
public:
    static constexpr float GLIDE_SECONDS = 0.3f;
    static void Describe(auto& t) {
        t.Doc("After a drag, glides the child nearest the centre into the centre.").Base(engine::As<engine::Behaviour>);
        t.Field("target", &ScrollRectAutoCenter::target, "The scroll view whose content is centred.")
            .Field("ishorizontal", &ScrollRectAutoCenter::ishorizontal,
                   "True when the scroll view scrolls horizontally; true by default.");
    }

    engine::Ref<engine::ui::ScrollRect> target;
    bool ishorizontal = true;
    std::function<void(int32_t child)> onPositionCount;

    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void SetListener(std::function<void(int32_t)> ls) { onPositionCount = std::move(ls); }
    // Glides the content so that the child with this sibling index lands on the viewport's
    // pivot; an index without a child does nothing.
    void MoveContent(int32_t child);
    // The sibling index of the active child nearest to the viewport (0 when pulled past the start
    // or when no child is active).
    int32_t CalcCenterChild() const;

protected:
    void OnDestroy() override { onPositionCount = nullptr; }

private:
    void BeginCenter();
};

}  // namespace lumen
