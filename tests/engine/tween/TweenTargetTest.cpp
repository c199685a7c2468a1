// Tweens tied to the object they animate: destroying the object ends them without a write to
// it or a completion, and Kill(target) finds them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace engine::tween;

namespace {

TEST(TweenTargetTest, PlacementTweensEndWithTheirObject) {
    Runtime runtime;
    auto* go = GameObject::Create("mover");
    auto move = Tweens::LocalMove(go->transform(), {100, 0, 0}, 2);
    auto scale = Tweens::Scale(go->transform(), {0, 0, 0}, 2);
    bool completed = false;
    move->OnComplete([&] { completed = true; });
    EXPECT_EQ(move->target(), go->transform()->GetInstanceID());
    runtime.Tick(0.5f);
    runtime.Tick(0.25f);
    EXPECT_GT(go->transform()->localPosition().x, 0);
    Destroy(go);
    runtime.Tick(0.25f);  // destroyed at the end of this frame
    runtime.Tick(2.0f);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(scale->IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenTargetTest, WorldMoveAndKillByTarget) {
    Runtime runtime;
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto* child = GameObject::Create("child", parent->transform());
    Tweens::Move(child->transform(), {30, 5, 0}, 0.5f);
    runtime.Tick(0.1f);
    runtime.Tick(0.6f);
    EXPECT_FLOAT_EQ(child->transform()->position().x, 30);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 20);

    int watched = 0;
    auto t = Tweens::To<float>(
        child, [] { return 0.0f; }, [&](float) { ++watched; }, 1, 1);
    EXPECT_EQ(Tweens::Kill(child), 1);
    runtime.Tick(0.1f);
    EXPECT_EQ(watched, 0);
}

}  // namespace
