/*
 * Gives the mesh an outline by adding four shadow copies, one per diagonal of mEffectDistance.
 */
#include "engine/ui/Outline.h"

namespace engine::ui {

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    float x = mEffectDistance.x, y = mEffectDistance.y;
    AddShadowCopies(vh, {{x, y}, {x, -y}, {-x, y}, {-x, -y}});
}

}  // namespace engine::ui
