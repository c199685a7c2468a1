// ui: a mesh effect that draws the graphic once more beneath itself, offset and in a shadow colour.
#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class Shadow : public BaseMeshEffect {
public:
    static void Describe(TypeBuilder<Shadow>& t);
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
