// ui: UIGradient, a mesh effect that recolours every vertex of the graphic on its object from a
// colour gradient, from the lowest vertex to the highest (Vertical) or from the leftmost to the
// rightmost (Horizontal). The gradient's colour replaces the vertex colour.
#pragma once
#include <vector>

#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/VertexHelper.h"

namespace lumen {

class UIGradient : public engine::ui::BaseMeshEffect {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    static void Describe(engine::TypeBuilder<UIGradient>& t);

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    Type GradientType = Type::Vertical;
    float Offset = 0;  // subtracted from the position parameter
    engine::ui::Gradient gradient;

private:
    std::vector<engine::ui::UIVertex> vertexList;
};

}  // namespace lumen
