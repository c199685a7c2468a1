// ui: UIGradient, a mesh effect that recolours every vertex of the graphic on its object from a
// colour gradient, from the lowest vertex to the highest (Vertical) or from the leftmost to the
// rightmost (Horizontal). The gradient's colour replaces the vertex colour.
#pragma once
#include <vector>

#include "engine/core/DocText.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/VertexHelper.h"

namespace lumen {

class UIGradient : public engine::ui::BaseMeshEffect {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    static void Describe(auto& t) {
        using G = UIGradient;
        t.Doc("Recolours every vertex of the graphic from a gradient, bottom to top or left to right.");
        t.Field("GradientType", &G::GradientType, "Vertical runs the gradient bottom to top; Horizontal left to right.")
            .Field("Offset", &G::Offset,
                   "Moves the gradient along its run: subtracted from each vertex's place (0 first, 1 last).")
            .Field("gradient", &G::gradient, "The colour keys; a vertex takes the colour at its place along the run.");
    }

    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    Type GradientType = Type::Vertical;
    float Offset = 0;  // subtracted from the position parameter
    engine::ui::Gradient gradient;

private:
    std::vector<engine::ui::UIVertex> vertexList;
};

}  // namespace lumen
