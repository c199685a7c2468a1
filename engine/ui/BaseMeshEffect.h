// ui: a component that changes the mesh of the graphic on its object after the graphic built it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

class Graphic;

class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    Graphic* graphic() const;

protected:
    BaseMeshEffect() = default;
    // Turning the effect on or off changes the mesh.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
