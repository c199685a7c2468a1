// The ball machine, the disk and the physics types as scripts reach them.
#include <gtest/gtest.h>

#include "engine/lua/LuaFixture.h"
#include "engine/physics2d/Physics2D.h"
#include "support/Modules.h"

namespace {

// Drives the engine from Lua: each test runs a script chunk that leaves its objects in globals,
// and Eval reads those back as text. Later chunks and frames build on that state, so their order
// matters; script locals are out of reach once their chunk ends.
class BallMachineScriptTest : public luatest::LuaTest {
protected:
    void SetUp() override {
        // Both modules are added ahead of the base set-up, so they are in place when it runs.
        lumen::test::AddModules({&engine::PHYSICS2D_MODULE});
        lumen::test::AddModules({&lumen::GAMEPLAY_MODULE});
        LuaTest::SetUp();
    }
};

TEST_F(BallMachineScriptTest, ScriptsBuildBodiesAndDriveTheMachineByItsNames) {
    ASSERT_TRUE(Run(R"(
        Engine.Physics2D.gravity = Engine.Vector2.New(0, 0)
        root = Engine.GameObject.New("machine")
        machine = root:AddComponent("RigidBodyBallRoot")
        local ball = Engine.GameObject.New("ball")
        ball.transform:SetParent(root.transform)
        ball.transform.localPosition = Engine.Vector3.New(0, 10, 0)
        body = ball:AddComponent("Rigidbody2D")
        ball:AddComponent("CircleCollider2D").radius = 12
        local bottom = Engine.GameObject.New("bottom")
        local top = Engine.GameObject.New("top")
        top.transform.position = Engine.Vector3.New(0, 50, 0)
        machine.balls = { body }
        machine.bottom = bottom.transform
        machine.tops = { top.transform }
        machine.forces = 300
        machine.lc = 30
        machine:OnStart()
    )"));
    EXPECT_EQ(Eval("machine.open"), "true");
    EXPECT_EQ(Eval("#machine.balls"), "1");
    EXPECT_EQ(Eval("machine.forces"), "300");
    Frames(1);
    // The ball is at y 10, below lc 30, and the target is straight above the bottom, so the
    // direction is (0, 1) and one push of 300 gives exactly 300.
    EXPECT_EQ(Eval("body.totalForce.y"), "300");
    EXPECT_EQ(Eval("body.bodyType == Engine.RigidbodyType2D.Dynamic"), "true");

    ASSERT_TRUE(Run(R"(
        ended = nil
        machine:OnEnd(function(go) ended = go end)
        machine:OnTriggerEnter2D(nil)
        body.bodyType = Engine.RigidbodyType2D.Static
        body:AddForce(Engine.Vector2.New(1, 2))
    )"));
    EXPECT_EQ(Eval("machine.open"), "false");
    EXPECT_EQ(Eval("ended"), "nil");  // no end ball: the callback gets nothing
    EXPECT_EQ(Eval("body.bodyType == Engine.RigidbodyType2D.Static"), "true");
    // The machine's push was vertical, so x holds only the script's own force, which is recorded
    // although the body is static.
    EXPECT_EQ(Eval("body.totalForce.x"), "1");
    EXPECT_EQ(Eval("body.gameObject:GetComponent('CircleCollider2D').radius"), "12");
    EXPECT_EQ(Eval("Engine.Physics2D.unitsPerMeter"), "100");
}

TEST_F(BallMachineScriptTest, TheDiskTurnsFromScripts) {
    ASSERT_TRUE(Run(R"(
        disk = Engine.GameObject.New("disk"):AddComponent("Disk")
        local panel = Engine.GameObject.New("panel")
        disk.childs = { panel.transform }
        disk.f = Engine.GameObject.New("f").transform
        disk.b = Engine.GameObject.New("b").transform
        turns = { disk:Left(), disk:Left(), disk:Left(), disk:Right() }
    )"));
    // Left adds 120 to the target angle and Right takes 120 off, with no wrap at 360. No frame
    // passes between the calls, so they return the target, not the animated angle.
    EXPECT_EQ(Eval("table.concat(turns, ',')"), "120,240,360,240");
    EXPECT_EQ(Eval("#disk.childs"), "1");
    EXPECT_EQ(Eval("disk.f.gameObject.name"), "f");
    // A number is no list, so the assignment makes the chunk fail.
    EXPECT_FALSE(Run("disk.childController = 5"));
}

}  // namespace
