// gameplay: a carousel of panels round a disk tilted away from the viewer. Left and Right turn it
// by a third (animated); every frame the panels shrink toward the back while their labels grow,
// the front panel is drawn on top, and only the front panel's ball machine moves (the others'
// balls are frozen and their boxes hidden).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "host/gameplay/RigidBodyBallRoot.h"

namespace lumen {

class Disk : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Disk>& t);

    std::vector<engine::Ref<engine::Transform>> childs;
    std::vector<engine::Ref<RigidBodyBallRoot>> childController;
    engine::Ref<engine::Transform> f;
    engine::Ref<engine::Transform> b;
    int32_t angle = 0;
    float current = 0;

    static constexpr int32_t STEP_DEGREES = 120;
    static constexpr float TURN_SECONDS = 0.5f;
    static constexpr float TILT_DEGREES = 50;

    // Each starts a turn to the new target angle and answers it.
    int32_t Left();
    int32_t Right();
    void OnMove(float _f);
    // The panel placed in front by the last frame (-1 before the first).
    int frontIndex() const { return mFront; }

protected:
    void Update() override;

private:
    void Turn();
    int mFront = -1;
};

}  // namespace lumen
