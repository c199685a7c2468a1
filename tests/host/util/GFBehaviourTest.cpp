/*
 * Drives one behaviour on a child object and checks that reads and writes go both ways between it
 * and the child's transform, under a parent scaled by 2 and placed at x = 10.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "host/util/GFBehaviour.h"

using engine::Vector3;

TEST(GFBehaviourTest, PropertiesGoStraightToTheTransform) {
    engine::Runtime runtime;
    auto* parent = engine::GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalPosition({10, 0, 0});
    auto* child = engine::GameObject::Create("child", parent->transform());
    auto* b = child->AddComponent<GameFramework::GFBehaviour>();

    b->SetLocalScale({3, 1, 1});
    EXPECT_EQ(child->transform()->localScale(), Vector3(3, 1, 1));
    child->transform()->SetLocalScale({4, 4, 4});
    EXPECT_EQ(b->localScale(), Vector3(4, 4, 4)) << "nothing is cached";
    // Parent scale 2 times local scale 4 gives 8 on each axis.
    EXPECT_TRUE(engine::NearlyEqual(b->lossyScale(), {8, 8, 8}));

    // World x 12 under a parent at 10 with scale 2 is local x (12 - 10) / 2 = 1.
    b->SetPosition({12, 0, 0});
    EXPECT_TRUE(engine::NearlyEqual(b->localPosition(), {1, 0, 0}));
    b->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(engine::NearlyEqual(b->eulerAngles(), {0, 0, 90}, 1e-3f));
    EXPECT_EQ(b->parent(), parent->transform());

    child->transform()->SetParent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
}
