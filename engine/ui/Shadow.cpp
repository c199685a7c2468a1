/*
 * Rebuilds a graphic's mesh with recoloured, shifted copies placed ahead of the original. Setters
 * mark the graphic's vertices dirty, and ModifyMesh does the work when handed the mesh.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Shadow::SetEffectColor(const Color& c) {
    mEffectColor = c;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectDistance(Vector2 d) {
    mEffectDistance = d;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::AddShadowCopies(VertexHelper& vh, const std::vector<Vector2>& offsets) const {
    // The copies go first, so that they are drawn beneath the graphic.
    std::vector<UIVertex> verts(vh.vertices().begin(), vh.vertices().end());
    // Vertices and indices are copied out first because vh is replaced at the end.
    std::vector<uint32_t> idx(vh.indices().begin(), vh.indices().end());
    VertexHelper out;
    auto append = [&](const Vector2* offset) {
        // Indices are relative to each copy: with 4 vertices, index 2 of the second copy becomes
        // 6.
        int base = out.currentVertCount();
        for (UIVertex v : verts) {
            if (offset) {
                v.position.x += offset->x;
                v.position.y += offset->y;
                Color c = mEffectColor;
                // Faded parts cast fainter shadows: 0.5 * 0.8 gives 0.4.
                if (mUseGraphicAlpha) c.a *= v.color.a;
                v.color = c;
            }
            out.AddVert(v);
        }
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            out.AddTriangle(base + static_cast<int>(idx[i]), base + static_cast<int>(idx[i + 1]),
                            base + static_cast<int>(idx[i + 2]));
    };
    for (const Vector2& o : offsets) append(&o);
    // A null offset appends the original, unmoved and in its own colours.
    append(nullptr);
    vh = out;
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    AddShadowCopies(vh, {mEffectDistance});
}

}  // namespace engine::ui
