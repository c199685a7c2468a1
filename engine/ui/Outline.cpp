/*
 * Flips the signs of the inherited effect distance: (1, -1) also yields (1, 1), (-1, -1) and (-1,
 * 1).
 */
#include "engine/ui/Outline.h"

#include "engine/core/TypeRegistry.h"

namespace engine::ui {

void Outline::Describe(TypeBuilder<Outline>& t) { t.Base<Shadow>(); }

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    float x = mEffectDistance.x, y = mEffectDistance.y;
    AddShadowCopies(vh, {{x, y}, {x, -y}, {-x, y}, {-x, -y}});
}

}  // namespace engine::ui
