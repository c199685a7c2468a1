// ui: a mesh effect that draws the graphic four times beneath itself, offset to each diagonal.
#pragma once
#include "engine/ui/Shadow.h"

namespace engine::ui {

class Outline : public Shadow {
public:
    static void Describe(auto& t) {
        t.Doc("Draws the graphic four times beneath itself, offset diagonally, as an outline.").Base(As<Shadow>);
    }
    Outline() = default;
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine::ui
