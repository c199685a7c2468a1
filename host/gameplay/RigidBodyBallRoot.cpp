#include "host/gameplay/RigidBodyBallRoot.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

namespace lumen {

using engine::RigidbodyType2D;
using engine::Vector3;

void RigidBodyBallRoot::Awake() {
    // A machine without an end ball still tumbles its balls; there is only nothing to record.
    engine::Rigidbody2D* ball = endBall.Get();
    if (!ball) return;
    // Recorded before anything moves the ball, because ReSet puts it back to exactly this place
    // and parent.
    endBallPos = ball->transform()->localPosition();
    endRoot = ball->transform()->parent();
    ball->gameObject()->SetActive(false);
}

void RigidBodyBallRoot::Update() {
    if (open) Run();
}

void RigidBodyBallRoot::Run() {
    engine::Transform* from = bottom.Get();
    for (auto& ref : balls) {
        engine::Rigidbody2D* ball = ref.Get();
        if (!ball) continue;
        engine::Transform* t = ball->transform();
        // Without targets or an origin there is no direction to push in.
        if (t->localPosition().y < static_cast<float>(lc) && from && !tops.empty()) {
            // The target is drawn anew for each low ball in each frame, which scatters the pushes.
            engine::Transform* to = tops[engine::Random::Range(0, static_cast<int>(tops.size()))].Get();
            if (to) {
                // Made unit length, so distance does not change the push: an offset of (3, 4, 0)
                // with forces 10 gives (6, 8).
                Vector3 dir = (to->position() - from->position()).normalized();
                ball->AddForce(engine::Vector2{dir.x, dir.y} * static_cast<float>(forces));
            }
        }
        Vector3 p = t->localPosition();
        // A ball that has escaped returns to its parent's origin. Exactly 100 across or 200 up or
        // down still counts as inside.
        if (std::fabs(p.x) > 100 || std::fabs(p.y) > 200) t->SetLocalPosition({0, 0, 0});
    }
}

void RigidBodyBallRoot::ReSet() {
    open = false;
    if (engine::Rigidbody2D* ball = endBall.Get()) {
        engine::Transform* t = ball->transform();
        // The parent comes first, since the position, scale and angles set next are relative to
        // it.
        t->SetParent(endRoot.Get(), false);
        t->SetLocalPosition(endBallPos);
        t->SetLocalScale({1, 1, 1});
        t->SetLocalEulerAngles({0, 0, 0});
        ball->gameObject()->SetActive(false);
    }
    for (auto& ref : balls) {
        engine::Rigidbody2D* ball = ref.Get();
        if (!ball) continue;
        Vector3 p = ball->transform()->localPosition();
        if (std::fabs(p.x) > 500 || std::fabs(p.y) > 500) ball->transform()->SetLocalPosition({0, 0, 0});
    }
}

void RigidBodyBallRoot::OnStart() {
    ReSet();
    // Must follow ReSet, which closes the machine.
    open = true;
    // Undoes the Static type left by the last trigger contact.
    if (engine::Rigidbody2D* ball = endBall.Get()) ball->SetBodyType(RigidbodyType2D::Dynamic);
}

void RigidBodyBallRoot::OnEnd(std::function<void(engine::GameObject*)> _a) {
    // Stored before the ball is shown and pushed, so the callback is in place for any contact that
    // follows. Without an end ball it stays stored.
    OnEndAction = std::move(_a);
    engine::Rigidbody2D* ball = endBall.Get();
    if (!ball) return;
    ball->gameObject()->SetActive(true);
    ball->AddForce(END_PUSH);
}

void RigidBodyBallRoot::OnTriggerEnter2D(engine::Collider2D*) {
    // Any collider ends the run, whether or not a callback is waiting.
    open = false;
    engine::Rigidbody2D* ball = endBall.Get();
    if (ball) ball->SetBodyType(RigidbodyType2D::Static);
    // Taken and cleared before the call, so that an OnEnd made inside it keeps its callback.
    auto action = std::move(OnEndAction);
    OnEndAction = nullptr;
    if (action) action(ball ? ball->gameObject() : nullptr);
}

}  // namespace lumen
