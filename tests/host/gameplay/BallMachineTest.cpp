// The ball machine: the push step's thresholds and directions, which balls go back to the centre,
// the end ball's journey and its callback, the guards, and a whole machine run on the 2D world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "host/gameplay/RigidBodyBallRoot.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using lumen::RigidBodyBallRoot;

// Exercises the ball machine at two levels: most tests call its steps by hand and read forces and
// positions straight back, while the last lets frames and collisions drive it. The fixture builds
// an inactive root holding the end ball under its own parent, plus a bottom and a top marker that
// give the push direction. Tests add balls, then call Wake, which triggers the creation step. From
// there a draw goes OnStart, OnEnd, trigger entry, with ReSet putting the parts back.
class BallMachineTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumen::test::AddModules({&engine::PHYSICS2D_MODULE});
        lumen::test::AddModules({&lumen::GAMEPLAY_MODULE});
        // Built asleep, like a template, so that the machine's creation sees its parts.
        root = GameObject::Create("machine");
        root->SetActive(false);
        endRoot = GameObject::Create("endRoot", root->transform());
        endRoot->transform()->SetLocalPosition({-150, 150, 0});
        // The offset from endRoot is deliberately not zero, so that a recorded or restored local
        // position can be told from a default one.
        auto* end = MakeBall("end", endRoot->transform(), {5, 0, 0});
        bottom = GameObject::Create("bottom", root->transform());
        bottom->transform()->SetLocalPosition({0, -100, 0});
        top = GameObject::Create("top", root->transform());
        top->transform()->SetLocalPosition({0, 100, 0});
        machine = root->AddComponent<RigidBodyBallRoot>();
        machine->endBall = end;
        machine->bottom = bottom->transform();
        machine->tops = {top->transform()};
    }
    Rigidbody2D* MakeBall(const std::string& name, Transform* parent, Vector3 at) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(8);
        return rb;
    }
    // Bodies are appended to machine->balls in call order, and the list's size at that moment
    // numbers the name, so the first is "ball0".
    Rigidbody2D* AddBall(Vector3 at) {
        auto* rb = MakeBall("ball" + std::to_string(machine->balls.size()), root->transform(), at);
        machine->balls.emplace_back(rb);
        return rb;
    }
    // Activation runs the machine's creation, which reads endBall to record its parent and local
    // position and then hides it. The end ball must therefore be assigned before this call.
    void Wake() { root->SetActive(true); }

    GameObject* root = nullptr;
    GameObject* endRoot = nullptr;
    GameObject* bottom = nullptr;
    GameObject* top = nullptr;
    RigidBodyBallRoot* machine = nullptr;
};

TEST_F(BallMachineTest, CreationRecordsAndHidesTheEndBall) {
    Wake();
    Rigidbody2D* end = machine->endBall.Get();
    EXPECT_EQ(machine->endBallPos, Vector3(5, 0, 0));
    EXPECT_EQ(machine->endRoot.Get(), endRoot->transform());
    EXPECT_FALSE(end->gameObject()->activeSelf());
    EXPECT_FALSE(machine->open);
    EXPECT_EQ(machine->forces, 10000);
    EXPECT_EQ(machine->lc, 30);
}

TEST_F(BallMachineTest, ThePushStepPushesBallsBelowTheLineAndRecentresEscapedOnes) {
    struct Case {
        Vector3 at;
        bool pushed;
        Vector3 after;
    };
    const std::vector<Case> cases = {
        {{0, 29, 0}, true, {0, 29, 0}},       // just below lc 30
        {{0, 30, 0}, false, {0, 30, 0}},      // at lc: not below
        {{150, 0, 0}, true, {0, 0, 0}},       // |x| > 100: back to the centre
        {{90, 190, 0}, false, {90, 190, 0}},  // inside both limits
        {{0, 201, 0}, false, {0, 0, 0}},      // |y| > 200
        {{-101, -50, 0}, true, {0, 0, 0}},    // pushed, then put back
    };
    std::vector<Rigidbody2D*> bodies;
    for (auto& c : cases) bodies.push_back(AddBall(c.at));
    Wake();
    // Run is called directly while open is still false: the step itself does not test that flag.
    machine->Run();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The ball from y 201 shows the order inside the step. It ends at the centre, which is
        // below the line, yet carries no force, so height is tested before the ball is moved.
        Vector2 force = bodies[i]->totalForce();
        if (cases[i].pushed)
            EXPECT_EQ(force, Vector2(0, 10000)) << i;
        else
            EXPECT_EQ(force, Vector2(0, 0)) << i;
        EXPECT_EQ(bodies[i]->transform()->localPosition(), cases[i].after) << i;
    }
}

// From bottom (0, -100, 0) to top (30, -100, 40) is (30, 0, 40), of length 50. Normalised and
// multiplied by 500 it is (300, 0, 400), and dropping z leaves 300. Flattening first would give
// the full 500 instead.
TEST_F(BallMachineTest, ThePushDirectionIsNormalisedInThreeDimensionsThenFlattened) {
    top->transform()->SetLocalPosition({30, -100, 40});  // (0.6, 0, 0.8) from the bottom
    machine->forces = 500;
    auto* ball = AddBall({0, 0, 0});
    Wake();
    machine->Run();
    EXPECT_NEAR(ball->totalForce().x, 300, 1e-3f);
    EXPECT_NEAR(ball->totalForce().y, 0, 1e-3f);

    // Several targets: each push goes to one of them.
    auto* other = GameObject::Create("top2", root->transform());
    other->transform()->SetLocalPosition({-30, -100, 40});
    machine->tops.emplace_back(other->transform());
    int left = 0, right = 0;
    for (int i = 0; i < 200; ++i) {
        // Forces add up until cleared, so without this the second run could already read 600 or 0
        // instead of 300 either way.
        ball->ClearForces();
        machine->Run();
        float x = ball->totalForce().x;
        ASSERT_NEAR(std::fabs(x), 300, 1e-3f);
        (x > 0 ? right : left)++;
    }
    // An even choice gives about 100 each way in 200 runs; the low bound leaves room for chance.
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
}

TEST_F(BallMachineTest, ResetBringsTheEndBallHomeAndOnlyFarBallsBack) {
    auto* near = AddBall({450, 0, 0});
    auto* far = AddBall({600, 0, 0});
    auto* low = AddBall({0, -501, 0});
    Wake();
    Rigidbody2D* end = machine->endBall.Get();
    // No Tick follows, so the push step never runs here. Its tighter limit of 100 in x would
    // otherwise recentre the ball at 450, which ReSet has to leave alone.
    machine->OnStart();
    machine->OnEnd({});
    end->transform()->SetParent(root->transform());
    end->transform()->SetLocalPosition({77, 88, 0});
    end->transform()->SetLocalScale({2, 2, 2});
    end->transform()->SetLocalEulerAngles({0, 0, 45});

    machine->ReSet();
    EXPECT_FALSE(machine->open);
    EXPECT_EQ(end->transform()->parent(), endRoot->transform());
    // The position is local, so it means the old place only because the parent is endRoot again.
    EXPECT_EQ(end->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(end->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(end->transform()->localEulerAngles().z, 0, 1e-4f);
    EXPECT_FALSE(end->gameObject()->activeSelf());
    EXPECT_EQ(near->transform()->localPosition(), Vector3(450, 0, 0));
    EXPECT_EQ(far->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(low->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(BallMachineTest, StartAndEndDriveTheEndBallWithAFixedPush) {
    Wake();
    Rigidbody2D* end = machine->endBall.Get();
    // A finished draw leaves the end ball static, so OnStart has to make it dynamic again or the
    // later push could not move it.
    end->SetBodyType(RigidbodyType2D::Static);
    machine->OnStart();
    EXPECT_TRUE(machine->open);
    EXPECT_EQ(end->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(end->gameObject()->activeSelf());

    machine->forces = 5;  // the end push does not use it
    machine->OnEnd([](GameObject*) {});
    EXPECT_TRUE(end->gameObject()->activeSelf());
    EXPECT_EQ(end->totalForce(), Vector2(10000, 0));
    EXPECT_TRUE(static_cast<bool>(machine->OnEndAction));
}

TEST_F(BallMachineTest, TheTriggerStopsTheMachineAndCallsTheEndCallbackOnce) {
    Wake();
    Rigidbody2D* end = machine->endBall.Get();
    machine->OnStart();
    std::vector<GameObject*> got;
    machine->OnEnd([&](GameObject* go) { got.push_back(go); });
    // The collider argument may be null: the machine stops without looking at what entered.
    machine->OnTriggerEnter2D(nullptr);
    machine->OnTriggerEnter2D(nullptr);  // a second entry after the callback
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], end->gameObject());
    EXPECT_FALSE(machine->open);
    EXPECT_EQ(end->bodyType(), RigidbodyType2D::Static);

    // A new draw ended from inside the callback keeps its own callback.
    int second = 0;
    // The outer callback registers an inner one while it is being called. OnEndAction must be
    // emptied before the call, since clearing it afterwards would wipe the inner callback and
    // leave second at 0.
    machine->OnEnd([&](GameObject*) { machine->OnEnd([&](GameObject*) { ++second; }); });
    machine->OnTriggerEnter2D(nullptr);
    EXPECT_TRUE(static_cast<bool>(machine->OnEndAction));
    machine->OnTriggerEnter2D(nullptr);
    EXPECT_EQ(second, 1);

    // An entry while running without OnEnd stops it all the same.
    machine->OnStart();
    machine->OnTriggerEnter2D(nullptr);
    EXPECT_FALSE(machine->open);
}

TEST_F(BallMachineTest, MissingPartsAreGuarded) {
    auto* ball = AddBall({0, 0, 0});
    machine->tops.clear();
    Wake();
    // Setting the flag by hand lets an ordinary frame reach the push step without going through
    // OnStart.
    machine->open = true;
    Tick();
    EXPECT_EQ(ball->totalForce(), Vector2(0, 0));  // no targets: no push

    machine->tops = {top->transform(), nullptr};
    machine->bottom = nullptr;
    machine->Run();
    EXPECT_EQ(ball->totalForce(), Vector2(0, 0));  // no origin: no push

    // From here machine->endBall refers to a destroyed body, and ReSet, OnStart, OnEnd and the
    // trigger must each cope with that. The callback still has to fire, with null in place of the
    // ball.
    DestroyImmediate(machine->endBall->gameObject());
    int calls = 0;
    // Starts as a real object, so the null checked below can only have come from the callback.
    GameObject* received = root;
    machine->ReSet();
    machine->OnStart();
    machine->OnEnd([&](GameObject* go) {
        ++calls;
        received = go;
    });
    machine->OnTriggerEnter2D(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, nullptr);
    EXPECT_FALSE(machine->open);

    // A machine made without an end ball at all.
    auto* bare = GameObject::Create("bare");
    // This object is active, so the component is created at once, with endBall still unset.
    bare->AddComponent<RigidBodyBallRoot>()->OnStart();
    DestroyImmediate(bare);
}

TEST_F(BallMachineTest, AWholeMachineTumblesItsBallsAndEndsOnceWhenTheEndBallArrives) {
    // A box of walls round the balls, and a trigger at the end of a chute the end ball rolls down.
    root->transform()->SetPosition({400, 300, 0});
    auto wall = [&](const char* name, Vector3 at, Vector2 size, bool trigger = false) {
        auto* go = GameObject::Create(name, root->transform());
        go->transform()->SetLocalPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    };
    // The inner faces lie at x -100 and 100 and y -100 and 200, the same limits beyond which the
    // push step recentres a ball, so balls kept inside are not moved back.
    wall("floor", {0, -110, 0}, {220, 20});
    wall("roof", {0, 210, 0}, {220, 20});
    wall("left", {-110, 50, 0}, {20, 340});
    wall("right", {110, 50, 0}, {20, 340});
    wall("chute", {-150, 130, 0}, {100, 10});
    // The machine's own trigger area, past the chute's end where no tumbling ball goes.
    auto* zone = root->AddComponent<BoxCollider2D>();
    // The zone covers x -160 to -140 above the chute. The end ball starts at x -185, from
    // endRoot's -190 plus its own 5, and the fixed push along +x carries it in.
    zone->SetOffset({-150, 150});
    zone->SetSize({20, 40});
    zone->SetIsTrigger(true);
    endRoot->transform()->SetLocalPosition({-190, 150, 0});
    // Centres are 17 apart and diameters 16, so the balls start side by side without overlapping,
    // from x -60 to 59.
    for (int i = 0; i < 8; ++i) AddBall({-60.0f + 17 * i, -80, 0});
    Wake();
    Tick(0.02f);
    machine->OnStart();
    float highest = -1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        Tick(0.02f);
        // Local height is needed, because the root stands at y 300 and world heights would pass
        // the check without any push.
        for (auto& b : machine->balls) highest = std::max(highest, b->transform()->localPosition().y);
    }
    EXPECT_GT(highest, 30) << "the pushes lift balls above the line";
    EXPECT_TRUE(machine->open);

    int ends = 0;
    machine->OnEnd([&](GameObject* go) {
        ++ends;
        EXPECT_EQ(go, machine->endBall->gameObject());
    });
    // The loop stops at the first callback; 120 frames is only the limit for a ball that never
    // arrives.
    for (int frame = 0; frame < 120 && ends == 0; ++frame) Tick(0.02f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(machine->open);
    EXPECT_EQ(machine->endBall->bodyType(), RigidbodyType2D::Static);
    // Thirty more frames must neither move the now static ball nor call the callback again.
    Vector3 frozen = machine->endBall->transform()->position();
    for (int frame = 0; frame < 30; ++frame) Tick(0.02f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(machine->endBall->transform()->position(), frozen);
}

}  // namespace
