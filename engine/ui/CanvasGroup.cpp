/*
 * Combines the enabled canvas groups on an object and its parents into one alpha, one interactable
 * flag and one raycast flag, climbing until a group ignores its parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float a) { mAlpha = std::clamp(a, 0.0f, 1.0f); }

namespace {
template <class Fn>
void ForGroups(const GameObject* go, Fn fn) {
    for (const GameObject* g = go; g; g = g->ParentObject()) {
        bool stop = false;
        for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->isActiveAndEnabled()) continue;
            fn(*cg);
            // Only ends the climb after this object, so its other groups still count.
            if (cg->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* go) {
    float a = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25, and no groups leave 1.
    ForGroups(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

}  // namespace engine::ui
