// ui: a mesh effect that draws the graphic once more beneath itself, offset and in a shadow colour.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/DocText.h"
#include "engine/core/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine::ui {

class Shadow : public BaseMeshEffect {
public:
    static void Describe(auto& t) {
        using S = Shadow;
        t.Doc("Draws the graphic once more beneath itself, offset and in a shadow colour.");
        t.Field("effectColor", &S::mEffectColor, "The colour of the copy beneath; half-transparent black by default.")
            .Field("effectDistance", &S::mEffectDistance, "How far the copy is moved, in canvas units; (1, -1) by default.")
            .Field("useGraphicAlpha", &S::mUseGraphicAlpha, "True multiplies each vertex's own alpha into the copy's.");
    }
    Shadow() = default;

    Color effectColor() const { return mEffectColor; }
    void SetEffectColor(const Color& c);
    Vector2 effectDistance() const { return mEffectDistance; }
    void SetEffectDistance(Vector2 d);
    bool useGraphicAlpha() const { return mUseGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { mUseGraphicAlpha = v; }

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Puts a moved, recoloured copy of the whole mesh beneath it for each offset.
    void AddShadowCopies(VertexHelper& vh, const std::vector<Vector2>& offsets) const;

    Color mEffectColor{0, 0, 0, 0.5f};
    Vector2 mEffectDistance{1, -1};
    bool mUseGraphicAlpha = true;
};

}  // namespace engine::ui
