/*
 * Snaps a scroll view to one child when a drag ends. OnEndDrag leads to BeginCenter, which takes
 * an index from CalcCenterChild, starts the glide in MoveContent and then tells the listener, so
 * the listener is called while the content is still on its way. Distances and the glide's target
 * are world positions.
 */
#include "host/ui/ScrollRectAutoCenter.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace lumen {

void ScrollRectAutoCenter::OnEndDrag(engine::ui::PointerEventData&) {
    engine::ui::ScrollRect* scroll = target.Get();
    if (scroll && scroll->content()) BeginCenter();
}

void ScrollRectAutoCenter::BeginCenter() {
    int32_t i = CalcCenterChild();
    MoveContent(i);
    if (onPositionCount) {
        // Called through a copy, so a listener that replaces onPositionCount while it runs does
        // not destroy itself.
        auto call = onPositionCount;
        call(i);
    }
}

int32_t ScrollRectAutoCenter::CalcCenterChild() const {
    engine::ui::ScrollRect* scroll = target.Get();
    engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::ui::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!content || !view) return 0;
    engine::Vector2 at = content->anchoredPosition();
    // Content pulled past its start, right of 0 when horizontal or below 0 when vertical, answers
    // the first child without a search.
    if (ishorizontal && at.x > 0) return 0;
    if (!ishorizontal && at.y < 0) return 0;
    // Only active children can be centred: a hidden one is not where the player looks.
    engine::Vector3 centre = view->position();
    int32_t best = 0;
    // Infinity lets the first active child win whatever its distance; the strict comparison below
    // keeps the lower index on a tie.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        if (!child || !child->gameObject()->activeSelf()) continue;
        float d = (centre - child->position()).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void ScrollRectAutoCenter::MoveContent(int32_t child) {
    engine::ui::ScrollRect* scroll = target.Get();
    engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::ui::RectTransform* view = scroll ? scroll->viewRect() : nullptr;
    if (!content || !view || child < 0 || child >= content->childCount()) return;
    engine::Transform* item = content->GetChild(child);
    if (!item) return;
    // The item moves with its content, so shifting the content by the item's distance to the view
    // brings it there: view at 500, item at 420 and content at 100 give a target of 180, and the
    // item ends at 420 + 80 = 500.
    engine::Vector3 to = view->position() - item->position() + content->position();
    // The scroll view's inertia would pull against the glide.
    scroll->StopMovement();
    // A glide from an earlier drag would keep writing the same position. Kill finds it by the
    // target set at the end of this method.
    engine::tween::Tweens::Kill(content);
    engine::Ref<engine::ui::RectTransform> ref(content);
    auto glide = engine::tween::Tweens::To<engine::Vector3>([ref] { return ref ? ref->position() : engine::Vector3{}; },
                                                            [ref](engine::Vector3 v) {
                                                                if (ref) ref->SetPosition(v);
                                                            },
                                                            to, GLIDE_SECONDS);
    glide->SetTarget(content);
}

}  // namespace lumen
