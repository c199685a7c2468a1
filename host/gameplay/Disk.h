// gameplay: a carousel of panels round a disk tilted away from the viewer. Left and Right turn it
// by a third (animated); every frame the panels shrink toward the back while their labels grow,
// the front panel is drawn on top, and only the front panel's ball machine moves (the others'
// balls are frozen and their boxes hidden).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "host/gameplay/RigidBodyBallRoot.h"

namespace lumen {

class Disk : public engine::Behaviour {
public:
    // Templates set every field; scripts see the panels and markers as properties.
    static void Describe(auto& t) {
        using engine::Face;
        t.Doc("A carousel of panels round a tilted disk; only the front panel's balls move.")
            .Base(engine::As<engine::Behaviour>);
        t.Field("childs", &Disk::childs,
                "The panels, each with a canvas and a child \"Text\"; a destroyed entry reads as nil.")
            .Field("childController", &Disk::childController, "The ball machine of each panel, at the same index as childs.")
            .Field("f", &Disk::f, "The marker at the front of the disk.")
            .Field("b", &Disk::b, "The marker at the back of the disk; panels shrink towards it.")
            .Field("angle", &Disk::angle, "The angle the disk turns to, in degrees.", Face::TemplateOnly)
            .Field("current", &Disk::current, "The angle the disk stands at now, in degrees.", Face::TemplateOnly);
    }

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
