// gameplay: a ball-drawing machine of 2D bodies. While it runs, every ball that sinks below `lc`
// gets a strong push toward a random one of `tops`, so the balls keep tumbling; balls that escape
// go back to the centre. OnEnd shows the end ball and pushes it sideways; when a collider enters
// the machine's trigger the machine stops, the end ball freezes and the end callback gets it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TriggerHandler2D.h"

namespace lumen {

class RigidBodyBallRoot : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    // Templates set every field; scripts see each as a property.
    static void Describe(auto& t) {
        using R = RigidBodyBallRoot;
        t.Doc("A ball-drawing machine: pushes low balls about until an end ball reaches its trigger.")
            .Base(engine::As<engine::Behaviour>);
        t.Field("balls", &R::balls, "The tumbling balls; a destroyed entry reads as nil.")
            .Field("endBall", &R::endBall, "The ball shown and pushed to the trigger at the end of a draw.")
            .Field("bottom", &R::bottom, "The transform the push directions start from.")
            .Field("tops", &R::tops, "The transforms a low ball is pushed towards, one picked at random each frame.")
            .Field("boxs", &R::boxs, "The object shown only while this machine is the front panel of a Disk.")
            .Field("open", &R::open, "True while the machine runs and pushes its balls.")
            .Field("forces", &R::forces, "Strength of the push on a low ball; 10000 by default.")
            .Field("lc", &R::lc, "Local height below which a ball is pushed; 30 by default.");
    }

    std::vector<engine::Ref<engine::Rigidbody2D>> balls;
    engine::Ref<engine::Rigidbody2D> endBall;
    engine::Ref<engine::Transform> bottom;
    std::vector<engine::Ref<engine::Transform>> tops;
    engine::Ref<engine::GameObject> boxs;
    bool open = false;
    int32_t forces = 10000;
    int32_t lc = 30;
    std::function<void(engine::GameObject*)> OnEndAction;
    engine::Vector3 endBallPos{};
    engine::Ref<engine::Transform> endRoot;

    // The push of the end ball, whatever `forces` is.
    static constexpr engine::Vector2 END_PUSH{10000, 0};

    void ReSet();
    void OnStart();
    void OnEnd(std::function<void(engine::GameObject*)> _a);
    // The push step of one frame (runs every frame while open).
    void Run();
    void OnTriggerEnter2D(engine::Collider2D* other) override;

protected:
    void Awake() override;
    void Update() override;
    // The end callback may hold a script function: it goes with the machine.
    void OnDestroy() override { OnEndAction = nullptr; }
};

}  // namespace lumen
