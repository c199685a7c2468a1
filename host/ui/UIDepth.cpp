/*
 * Writes the chosen order either to a canvas on the object or to the renderers below it.
 */
#include "host/ui/UIDepth.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace lumen {

void UIDepth::Apply() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    if (isUI) {
        auto* canvas = go->GetComponent<engine::ui::Canvas>();
        // Components are added only when missing, since Apply runs again on every enable; later
        // runs just write the order to the existing canvas.
        if (!canvas) canvas = go->AddComponent<engine::ui::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(order);
        if (!go->GetComponent<engine::ui::GraphicRaycaster>()) go->AddComponent<engine::ui::GraphicRaycaster>();
    } else {
        for (auto* r : go->GetComponentsInChildren<engine::render::Renderer>(false)) r->SetSortingOrder(order);
    }
}

}  // namespace lumen
