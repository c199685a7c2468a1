/*
 * Finds the screen area left visible to an object by walking from it up to the root and
 * intersecting the boxes of the enabled masks met on the way. Boxes are rebuilt from the world
 * corners on every call, so there is no stored clip to refresh after a move.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Rect RectMask2D::canvasRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<Rect> RectMask2D::ClipFor(const GameObject* go) {
    std::optional<Rect> clip;
    for (const GameObject* g = go; g; g = g->ParentObject()) {
        for (RectMask2D* m : g->GetComponents<RectMask2D>()) {
            if (!m->isActiveAndEnabled()) continue;
            Rect r = m->canvasRect();
            if (!clip) {
                clip = r;
                continue;
            }
            float x0 = std::max(clip->xMin(), r.xMin()), y0 = std::max(clip->yMin(), r.yMin());
            float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
            // Clamping at zero turns disjoint masks into an empty clip, not an absent one: spans
            // 0..100 and 150..200 give x0 = 150, x1 = 100 and width 0.
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    return clip;
}

}  // namespace engine::ui
