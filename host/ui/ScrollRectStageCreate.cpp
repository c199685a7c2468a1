/*
 * Tops up a horizontal list during a drag. Every drag event compares the content left beyond the
 * scrolled distance with a threshold and adds at most one child through CreateOneChild, until the
 * child count reaches maxCount.
 */
#include "host/ui/ScrollRectStageCreate.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace lumen {

void ScrollRectStageCreate::OnDrag(engine::ui::PointerEventData&) {
    engine::ui::ScrollRect* scroll = target.Get();
    engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content || !model.Get()) return;
    int32_t c = content->childCount();
    if (c >= maxCount) return;
    // Threshold for empty content, which has no last child to measure.
    float w = 299;
    if (c > 0) {
        auto* last = dynamic_cast<engine::ui::RectTransform*>(content->GetChild(c - 1));
        w = (last ? last->sizeDelta().x : 0) + 300;
    }
    // With content 1000 wide and a last child of 200, the threshold is 500: at x = -500 exactly
    // 500 is left and nothing happens, at -501 a child is added.
    if (content->sizeDelta().x - std::fabs(content->anchoredPosition().x) < w) CreateOneChild();
}

void ScrollRectStageCreate::CreateOneChild() {
    engine::ui::ScrollRect* scroll = target.Get();
    engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
    engine::Template* prefab = model.Get();
    if (!content || !prefab) return;
    engine::GameObject* obj = engine::Instantiate(prefab, content);
    engine::Transform* t = obj->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(engine::Quaternion::identity());
    obj->SetActive(true);
    if (onCreate) {
        // The copy keeps the callback alive if it replaces onCreate during the call.
        auto call = onCreate;
        call(obj);
    }
}

}  // namespace lumen
