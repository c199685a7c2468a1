// 2D physics: bodies against Box2D's own integrator, the length scale, transforms and bodies in
// step, shapes that follow scale, trigger entries after the step, and templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TriggerHandler2D.h"
#include "support/Modules.h"

namespace coretest {
namespace {

using namespace engine;

constexpr float STEP = 0.02f;

// Notes every trigger entry it hears, and lets a test act inside the handler.
class TriggerProbe : public Behaviour, public ITriggerHandler2D {
public:
    struct Hit {
        std::string other;
        bool worldLocked;
        int64_t step;
    };
    std::vector<Hit> hits;
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* other) override {
        auto& w = PhysicsWorld2D::Current();
        hits.push_back({other->gameObject()->name(), w.world().IsLocked(), w.stepCount()});
        if (onEnter) onEnter(other);
    }
};

class Physics2DTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumen::test::AddModules({&engine::PHYSICS2D_MODULE});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Tick(STEP);
    }
    GameObject* Ball(const std::string& name, Vector3 at, float radius, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    GameObject* Box(const std::string& name, Vector3 at, Vector2 size, bool trigger) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(Physics2DTest, AFallingBodyFollowsTheIntegratorsClosedFormInSceneUnits) {
    // Box2D integrates semi-implicitly: after n steps a body fallen from rest has moved
    // g·dt²·n(n+1)/2, which tends to ½·g·t² as the step shrinks.
    auto* ball = Ball("ball", {0, 1000, 0}, 10);
    const float g = Physics2D::gravity().y;
    EXPECT_FLOAT_EQ(g, -981.0f);
    int done = 0;
    for (int n : {1, 10, 50}) {
        Steps(n - done);
        done = n;
        float expected = 1000 + g * STEP * STEP * n * (n + 1) / 2;
        EXPECT_NEAR(ball->transform()->position().y, expected, std::fabs(expected - 1000) * 1e-4f + 1e-3f) << n;
        EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, g * STEP * n, 1e-2f) << n;
    }
    // After one second it is within the integrator's known lag of the exact fall.
    float exact = 1000 + 0.5f * g * 1.0f;
    EXPECT_NEAR(ball->transform()->position().y, exact, std::fabs(0.5f * g * STEP * STEP * 50) + 1e-2f);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0);
}

TEST_F(Physics2DTest, TheLengthScaleLetsBodiesMeasuredInPixelsMoveAtGameSpeed) {
    // 3000 px/s is 60 px a step: far beyond Box2D's 2-metre cap per step if a pixel were a metre.
    struct Case {
        float unitsPerMeter;
        float expectedAfterOneSecond;
    };
    for (Case c : {Case{100, 3000}, Case{1, 100}}) {
        auto* go = Ball("fast", {0, 0, 0}, 10);
        Physics2D::SetUnitsPerMeter(c.unitsPerMeter);
        Physics2D::SetGravity({0, 0});
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetVelocity({3000, 0});
        rb->SetDrag(0);
        Steps(50);
        EXPECT_NEAR(go->transform()->position().x, c.expectedAfterOneSecond, 1.0f) << c.unitsPerMeter;
        DestroyImmediate(go);
    }
}

TEST_F(Physics2DTest, ForcesAddUpUntilTheNextStepAndActOnlyOnDynamicBodies) {
    Physics2D::SetGravity({0, 0});
    auto* go = Ball("ball", {0, 0, 0}, 10);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetMass(2);
    rb->AddForce({600, 0});
    rb->AddForce({400, 0});
    EXPECT_EQ(rb->totalForce(), Vector2(1000, 0));
    Steps(1);
    // a = F/m = 500 px/s² for one step.
    EXPECT_NEAR(rb->velocity().x, 500 * STEP, 1e-3f);
    EXPECT_EQ(rb->totalForce(), Vector2(0, 0));
    Steps(3);
    EXPECT_NEAR(rb->velocity().x, 500 * STEP, 1e-3f);

    rb->SetBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    Vector3 frozen = go->transform()->position();
    rb->AddForce({100000, 0});
    Steps(5);
    EXPECT_EQ(go->transform()->position(), frozen);

    rb->AddForce({0, 1000}, ForceMode2D::Impulse);  // nothing on a static body
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    rb->AddForce({0, 1000}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 500, 1e-2f);
}

TEST_F(Physics2DTest, MovingAnObjectTeleportsItsBodyAndABodyUnderAMovedParentFollowsIt) {
    Physics2D::SetGravity({0, 0});
    auto* parent = GameObject::Create("parent");
    auto* child = Ball("child", {10, 0, 0}, 5, parent->transform());
    auto* rb = child->GetComponent<Rigidbody2D>();
    rb->SetVelocity({50, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 11, 1e-3f);
    EXPECT_NEAR(child->transform()->localPosition().x, 11, 1e-3f);

    parent->transform()->SetPosition({100, 50, 0});
    Steps(1);
    // Teleported with the parent, then one step of its own velocity.
    EXPECT_NEAR(rb->position().x, 112, 1e-3f);
    EXPECT_NEAR(rb->position().y, 50, 1e-3f);
    EXPECT_NEAR(child->transform()->localPosition().x, 12, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 50, 1e-3f);

    // A rotated parent turns the body with it, and the body's turn is written back.
    parent->transform()->SetEulerAngles({0, 0, 90});
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(90);
    Steps(1);
    EXPECT_NEAR(rb->position().x, 100, 1e-2f);
    EXPECT_NEAR(rb->position().y, 62, 1e-2f);
    EXPECT_NEAR(rb->rotation(), 90 + 90 * STEP, 1e-2f);
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90 + 90 * STEP, 1e-2f);
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 90 * STEP, 1e-2f);
    DestroyImmediate(parent);
}

TEST_F(Physics2DTest, ShapesFollowTheObjectsScaleAndShapesOnChildrenRideOnTheBody) {
    auto* go = Ball("ball", {0, 0, 0}, 10);
    go->GetComponent<CircleCollider2D>()->SetOffset({2, 0});
    go->transform()->SetLocalScale({2, 3, 1});
    Steps(1);
    b2Fixture* f = go->GetComponent<Rigidbody2D>()->body()->GetFixtureList();
    ASSERT_NE(f, nullptr);
    auto* circle = static_cast<b2CircleShape*>(f->GetShape());
    EXPECT_NEAR(circle->m_radius * 100, 30, 1e-3f);  // the larger of the scales
    EXPECT_NEAR(circle->m_p.x * 100, 4, 1e-3f);

    // A box on a child object is a shape of the parent's body, placed where the child is.
    auto* part = GameObject::Create("part", go->transform());
    part->transform()->SetLocalPosition({10, 0, 0});
    part->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    Steps(1);
    auto* rb = go->GetComponent<Rigidbody2D>();
    EXPECT_EQ(part->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
    int fixtures = 0;
    for (b2Fixture* x = rb->body()->GetFixtureList(); x; x = x->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, 2);
    auto* poly = static_cast<b2PolygonShape*>(
        part->GetComponent<BoxCollider2D>()->attachedRigidbody()->body()->GetFixtureList()->GetShape());
    ASSERT_EQ(poly->GetType(), b2Shape::e_polygon);
    EXPECT_NEAR(poly->m_centroid.x * 100, 20, 1e-2f);  // 10 local units at scale 2
    // The body's mass stays its own setting whatever its shapes.
    b2MassData md;
    rb->body()->GetMassData(&md);
    EXPECT_FLOAT_EQ(md.mass, 1.0f);
    DestroyImmediate(go);
}

TEST_F(Physics2DTest, ATriggerEntryIsDeliveredOnceAfterTheStepToEveryHandlerOnBothObjects) {
    auto* zone = Box("zone", {0, 0, 0}, {200, 40}, true);
    auto* first = zone->AddComponent<TriggerProbe>();
    auto* second = zone->AddComponent<TriggerProbe>();
    auto* ball = Ball("ball", {0, 60, 0}, 10);
    auto* ballProbe = ball->AddComponent<TriggerProbe>();
    auto* ground = Box("ground", {0, -100, 0}, {400, 20}, false);
    (void)ground;
    Steps(120);  // falls through the zone onto the ground and rests there
    ASSERT_EQ(first->hits.size(), 1u);
    EXPECT_EQ(first->hits[0].other, "ball");
    EXPECT_FALSE(first->hits[0].worldLocked);
    ASSERT_EQ(second->hits.size(), 1u);
    ASSERT_EQ(ballProbe->hits.size(), 1u);
    EXPECT_EQ(ballProbe->hits[0].other, "zone");
    EXPECT_LT(ball->transform()->position().y, -70);  // passed through the trigger
    EXPECT_GT(ball->transform()->position().y, -85);  // stopped by the ground

    // Back into the zone: a new entry.
    ball->transform()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(first->hits.size(), 2u);
}

TEST_F(Physics2DTest, ShapesMadeAgainOrBodyTypeChangesWhileInsideATriggerAreNoNewEntry) {
    Physics2D::SetGravity({0, 0});
    auto* zone = Box("zone", {0, 0, 0}, {200, 200}, true);
    auto* probe = zone->AddComponent<TriggerProbe>();
    auto* ball = Ball("ball", {0, 0, 0}, 10);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    Steps(2);
    ASSERT_EQ(probe->hits.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        ball->transform()->SetLocalScale({1.0f + 0.1f * i, 1.0f + 0.1f * i, 1});
        zone->transform()->SetLocalScale({1.0f - 0.05f * i, 1, 1});
        rb->SetBodyType(RigidbodyType2D::Dynamic);  // the same type: nothing happens
        Steps(1);
    }
    // Away and back within a frame.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    EXPECT_EQ(probe->hits.size(), 1u);
    // Leaving for real and coming back is an entry.
    ball->SetActive(false);
    Steps(1);
    ball->SetActive(true);
    Steps(1);
    EXPECT_EQ(probe->hits.size(), 2u);
}

TEST_F(Physics2DTest, AHandlerMayDestroyTheObjectsOfTheStepsOtherEntries) {
    Physics2D::SetGravity({0, 0});
    auto* zone = Box("zone", {0, 0, 0}, {100, 100}, true);
    auto* probe = zone->AddComponent<TriggerProbe>();
    Ref<GameObject> a(Ball("a", {0, 0, 0}, 10)), b(Ball("b", {20, 0, 0}, 10)), c(Ball("c", {-20, 0, 0}, 10));
    // The first entry removes every ball, one of them through the deferred path: the entries of
    // the removed ones are dropped, the deferred one may still be heard this frame.
    probe->onEnter = [&](Collider2D*) {
        DestroyImmediate(a.Get());
        DestroyImmediate(b.Get());
        Destroy(c.Get());
    };
    Steps(1);
    EXPECT_GE(probe->hits.size(), 1u);
    EXPECT_LE(probe->hits.size(), 2u);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(PhysicsWorld2D::Current().bodyCount(), 0u);
    Steps(5);

    // A ball whose handler removes the trigger object; the world goes on without it.
    Ref<GameObject> zoneRef(zone);
    auto* d = Ball("d", {0, 0, 0}, 10);
    d->AddComponent<TriggerProbe>()->onEnter = [&](Collider2D* other) { DestroyImmediate(other->gameObject()); };
    Steps(2);
    EXPECT_EQ(zoneRef.Get(), nullptr);
    EXPECT_EQ(PhysicsWorld2D::Current().colliderCount(), 1u);
    d->GetComponent<Rigidbody2D>()->SetVelocity({100, 0});
    Steps(1);
    EXPECT_NEAR(d->transform()->position().x, 100 * STEP, 1e-3f);
    DestroyImmediate(d);
}

TEST_F(Physics2DTest, TemplatesDescribeBodiesAndColliders) {
    nlohmann::json tree = {
        {"name", "machine"},
        {"components", {{{"type", "BoxCollider2D"}, {"fields", {{"size", {50, 20}}, {"isTrigger", true}}}}}},
        {"children",
         {{{"name", "ball"},
           {"components",
            {{{"type", "Rigidbody2D"},
              {"fields", {{"bodyType", "Kinematic"}, {"mass", 3}, {"gravityScale", 0.5}, {"velocity", {5, 6}}}}},
             {{"type", "CircleCollider2D"}, {"fields", {{"radius", 12}, {"offset", {1, 2}}, {"bounciness", 0.5}}}}}}}}}};
    GameObject* root = Template::BuildTree(tree, nullptr, "machine.json");
    auto* rb = root->transform()->Find("ball")->gameObject()->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
    auto* circle = rb->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 12);
    EXPECT_EQ(circle->offset(), Vector2(1, 2));
    EXPECT_FLOAT_EQ(circle->bounciness(), 0.5f);
    EXPECT_TRUE(root->GetComponent<BoxCollider2D>()->isTrigger());
    EXPECT_EQ(root->GetComponent<BoxCollider2D>()->size(), Vector2(50, 20));

    // A copy carries the same description.
    GameObject* copy = Instantiate(root);
    auto* rb2 = copy->transform()->Find("ball")->gameObject()->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb2->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb2->GetComponent<CircleCollider2D>()->radius(), 12);
    Steps(1);
    EXPECT_NEAR(rb2->position().x, 5 * STEP, 1e-3f);
    DestroyImmediate(copy);
    DestroyImmediate(root);

    nlohmann::json bad = {{"name", "x"}, {"components", {{{"type", "Rigidbody2D"}, {"fields", {{"bodyType", "Floppy"}}}}}}};
    EXPECT_THROW(Template::BuildTree(bad, nullptr, "bad.json"), std::runtime_error);
}

}  // namespace
}  // namespace coretest
