// The spinning disk: depth scales between its markers, the front panel's drawing order and
// physics, the animated turns, and the guards for equal markers and lists of unequal length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "host/gameplay/Disk.h"
#include "host/gameplay/RigidBodyBallRoot.h"
#include "support/Modules.h"

namespace {

using namespace engine;
using lumen::Disk;
using lumen::RigidBodyBallRoot;

class DiskTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        lumen::test::AddModules({&engine::PHYSICS2D_MODULE});
        lumen::test::AddModules({&lumen::GAMEPLAY_MODULE});
        disk = GameObject::Create("disk")->AddComponent<Disk>();
        front = GameObject::Create("front");
        back = GameObject::Create("back");
        back->transform()->SetPosition({0, 0, 10});
        disk->f = front->transform();
        disk->b = back->transform();
    }
    // A panel with its drawing layer, its label and a machine of two balls.
    Transform* Panel(const std::string& name, float z) {
        auto* go = GameObject::Create(name);
        // Apart in x, so that the machines' balls never meet in the flat world.
        go->transform()->SetPosition({200.0f * disk->childs.size(), 0, z});
        go->AddComponent<ui::Canvas>();
        GameObject::Create("Text", go->transform());
        auto* machine = go->AddComponent<RigidBodyBallRoot>();
        for (int i = 0; i < 2; ++i) {
            auto* ball = GameObject::Create("ball", go->transform());
            ball->transform()->SetLocalPosition({30.0f * i, 0, 0});
            ball->AddComponent<CircleCollider2D>();
            machine->balls.emplace_back(ball->AddComponent<Rigidbody2D>());
        }
        machine->boxs = GameObject::Create("boxs", go->transform());
        disk->childs.emplace_back(go->transform());
        disk->childController.emplace_back(machine);
        return go->transform();
    }
    static float TextScale(Transform* panel) { return panel->Find("Text")->localScale().x; }
    static ui::Canvas* CanvasOf(Transform* panel) { return panel->gameObject()->GetComponent<ui::Canvas>(); }
    static RigidBodyBallRoot* MachineOf(Transform* panel) { return panel->gameObject()->GetComponent<RigidBodyBallRoot>(); }

    Disk* disk = nullptr;
    GameObject* front = nullptr;
    GameObject* back = nullptr;
};

TEST_F(DiskTest, PanelsShrinkTowardTheBackAndTheFrontOneIsDrawnOnTop) {
    struct Case {
        float z, scale, text;
    };
    const std::vector<Case> cases = {{5, 0.8f, 1.3f}, {10, 0.6f, 1.6f}, {-2, 1.08f, 0.88f}, {20, 0.6f, 1.6f}};
    std::vector<Transform*> panels;
    for (auto& c : cases) panels.push_back(Panel("p" + std::to_string(panels.size()), c.z));
    Tick();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(panels[i]->localScale().x, cases[i].scale, 1e-5f) << i;
        EXPECT_NEAR(panels[i]->localScale().z, cases[i].scale, 1e-5f) << i;
        EXPECT_NEAR(TextScale(panels[i]), cases[i].text, 1e-5f) << i;
        EXPECT_TRUE(CanvasOf(panels[i])->overrideSorting()) << i;
    }
    EXPECT_EQ(disk->frontIndex(), 2);  // the one in front of the marker
    EXPECT_EQ(CanvasOf(panels[2])->sortingOrder(), 3);
    EXPECT_EQ(CanvasOf(panels[0])->sortingOrder(), 1);
    EXPECT_EQ(CanvasOf(panels[1])->sortingOrder(), 1);
}

TEST_F(DiskTest, OnlyTheFrontMachineMovesAndSwitchingFreezesTheOldOneWhereItIs) {
    Transform* a = Panel("a", 0);
    Transform* b = Panel("b", 0);  // as far as `a`: the earlier one wins
    Transform* c = Panel("c", 8);
    Tick();
    EXPECT_EQ(disk->frontIndex(), 0);
    for (auto& ball : MachineOf(a)->balls) EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Dynamic);
    for (auto* p : {b, c})
        for (auto& ball : MachineOf(p)->balls) EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Static);
    EXPECT_TRUE(MachineOf(a)->boxs->activeSelf());
    EXPECT_FALSE(MachineOf(b)->boxs->activeSelf());
    EXPECT_FALSE(MachineOf(c)->boxs->activeSelf());

    Frames(10);  // the front balls fall
    Rigidbody2D* falling = MachineOf(a)->balls[0].Get();
    EXPECT_LT(falling->transform()->position().y, 0);
    a->SetPosition({a->position().x, 0, 9});
    Tick();
    EXPECT_EQ(disk->frontIndex(), 1);
    EXPECT_EQ(falling->bodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(MachineOf(a)->boxs->activeSelf());
    Vector3 held = falling->transform()->position();
    Frames(10);
    EXPECT_EQ(falling->transform()->position(), held);
    EXPECT_EQ(CanvasOf(b)->sortingOrder(), 3);
}

TEST_F(DiskTest, TurnsAnimateToTheirTargetAndKeepThePanelsUpright) {
    Transform* p = Panel("p", 0);
    p->SetParent(disk->transform());
    p->SetLocalPosition({0, 100, 0});
    EXPECT_EQ(disk->Left(), 120);
    EXPECT_EQ(disk->Left(), 240);
    EXPECT_EQ(disk->Left(), 360);
    Frames(45);
    EXPECT_NEAR(disk->current, 360, 1e-3f);
    Vector3 e = disk->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 50, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(p->rotation(), Quaternion::identity()), 0, 1e-2f);
    EXPECT_EQ(disk->Right(), 240);

    auto* other = GameObject::Create("other")->AddComponent<Disk>();
    EXPECT_EQ(other->Right(), -120);
    Frames(45);
    EXPECT_NEAR(other->current, -120, 1e-3f);
    // A disk removed in the middle of a turn leaves no tween behind that reaches into it.
    other->Left();
    Tick();
    DestroyImmediate(other->gameObject());
    Frames(45);
}

TEST_F(DiskTest, MarkersAtOneDepthPutEveryPanelInFront) {
    back->transform()->SetPosition({0, 0, 0});
    Transform* a = Panel("a", 3);
    Transform* b = Panel("b", -4);
    Tick();
    for (auto* p : {a, b}) {
        EXPECT_FLOAT_EQ(p->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(TextScale(p), 1.0f);
    }
    EXPECT_EQ(disk->frontIndex(), 0);
}

TEST_F(DiskTest, ListsOfUnequalLengthAndMissingPartsAreSkipped) {
    Transform* a = Panel("a", 5);
    Transform* b = Panel("b", 1);
    disk->childController.resize(1);          // b has no machine in the list
    auto* bare = GameObject::Create("bare");  // no drawing layer, no label
    bare->transform()->SetPosition({0, 0, 2});
    disk->childs.emplace_back(bare->transform());
    disk->childs.emplace_back(nullptr);
    Tick();
    EXPECT_EQ(disk->frontIndex(), 1);
    EXPECT_NEAR(bare->transform()->localScale().x, 0.92f, 1e-5f);
    EXPECT_NEAR(a->localScale().x, 0.8f, 1e-5f);
    // b is in front, but its machine is not in the list: its balls keep what they had.
    for (auto& ball : MachineOf(b)->balls) EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Dynamic);
    for (auto& ball : MachineOf(a)->balls) EXPECT_EQ(ball->bodyType(), RigidbodyType2D::Static);

    disk->f = nullptr;
    Tick();  // nothing to measure by: nothing changes
    EXPECT_NEAR(a->localScale().x, 0.8f, 1e-5f);
}

}  // namespace
