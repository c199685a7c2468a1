/*
 * Walks the UI renderer's draw list and appends a hit for each raycast target of this object's
 * canvas that lies under the pointer. Hits keep draw-list order, and existing entries in the
 * results are left in place. Without a canvas, or while inactive, it adds nothing.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled()) return;
    for (const auto& item : UIRenderer::DrawList()) {
        Graphic* g = item.graphic;
        // A graphic belongs to its nearest canvas; only that canvas's raycaster sees it.
        if (!g->raycastTarget() || g->canvas() != own) continue;
        if (!g->Raycast(eventData.position, own->worldCamera())) continue;
        // Checked last, so canvas groups are consulted just for graphics the point really hits.
        if (!CanvasGroup::BlocksRaycastsFor(g->gameObject())) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.sortingOrder = item.sortingOrder;
        r.depth = item.depth;
        r.screenPosition = eventData.position;
        results.push_back(r);
    }
}

}  // namespace engine::ui
