// The frame's pointer and text state, and the replay of input files.
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace {

using namespace engine;
using namespace engine::input;

class InputTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        coretest::EngineTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        coretest::EngineTest::TearDown();
    }
};

TEST_F(InputTest, QueuedEventsBecomeTheNextFramesState) {
    Input::QueuePointer(PointerAction::Down, {10, 20});
    Input::QueueText("ab");
    EXPECT_FALSE(Input::GetMouseButton(0)) << "not before the frame starts";
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
    EXPECT_EQ(Input::inputString(), "ab");
    Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::inputString(), "");
    // A release and a new press in one frame: both show, in order.
    Input::QueuePointer(PointerAction::Up, {11, 20});
    Input::QueuePointer(PointerAction::Down, {30, 40});
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].action, PointerAction::Up);
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::QueueScroll({0, 1});
    Input::QueueScroll({0, 2});
    Tick();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Tick();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, GyroscopeReadingsAreSetByTheHost) {
    Gyroscope& g = Input::gyro();
    EXPECT_FALSE(g.enabled());
    g.SetEnabled(true);
    g.SetUpdateInterval(0.1f);
    g.SetUpdateInterval(-1);
    EXPECT_FLOAT_EQ(g.updateInterval(), 0.1f);
    g.SetAttitude(Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(Input::gyro().attitude().eulerAngles().z, 90, 1e-3);
}

TEST_F(InputTest, ScriptParsesEveryKindOfLine) {
    auto script = InputScript::Parse(
        "# a comment\n"
        "0.5 down 10 20\n"
        "  0.6 move 11.5 20\n"
        "0.7 up 12 20\n"
        "3f click 100 50\n"
        "1 text \"Hi \\\"you\\\"\"\n"
        "1 text plain words\n"
        "1.5 key backspace\n"
        "2 key return\n"
        "2 scroll 0 -2\n");
    const auto& s = script.steps();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[9].kind, InputScript::Step::Kind::Scroll);
    EXPECT_EQ(s[9].topLeftPosition, Vector2(0, -2));
    EXPECT_EQ(s[0].action, PointerAction::Down);
    EXPECT_DOUBLE_EQ(s[0].time, 0.5);
    EXPECT_EQ(s[1].topLeftPosition, Vector2(11.5f, 20));
    EXPECT_TRUE(s[3].byFrame);
    EXPECT_EQ(s[3].frame, 3);
    EXPECT_EQ(s[4].action, PointerAction::Up) << "a click is a press and a release";
    EXPECT_EQ(s[5].text, "Hi \"you\"");
    EXPECT_EQ(s[6].text, "plain words");
    EXPECT_EQ(s[7].text, "\b");
    EXPECT_EQ(s[8].text, "\n");
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
    const char* bad[] = {"x down 1 2", "1 fly 1 2", "1 down 1", "1 key escape", "1 text \"open", "-1 up 0 0", "2xf up 1 1"};
    for (const char* text : bad) {
        try {
            InputScript::Parse(std::string("# first\n") + text, "in.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("in.txt:2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(InputScript::Load((mDir.path() / "missing.txt").string()), std::runtime_error);
}

TEST_F(InputTest, DueStepsAreQueuedInOrderWithFlippedRows) {
    auto script = InputScript::Parse("0 down 10 0\n0.05 move 10 30\n2f up 10 100\n");
    EXPECT_EQ(script.QueueDue(1, 0.0, 300), 1);
    Tick();
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 300)) << "row 0 from the top is y 300 from the bottom";
    // Frame 2 is due by its number; the move waits for its time and holds back the later step.
    EXPECT_EQ(script.QueueDue(2, 0.02, 300), 0);
    EXPECT_EQ(script.QueueDue(3, 0.05, 300), 2);
    EXPECT_TRUE(script.finished());
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 200));
}

TEST_F(InputTest, GyroLinesSetTheAttitudeWhenDue) {
    auto script = InputScript::Parse("0 gyro 0 0 90\n2f gyro 10 -20 30.5\n");
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[1].kind, InputScript::Step::Kind::Gyro);
    EXPECT_EQ(script.QueueDue(1, 0.0, 300), 1);
    EXPECT_NEAR(Input::gyro().attitude().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(script.QueueDue(2, 0.02, 300), 1);
    const Vector3 e = Input::gyro().attitude().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 340, 1e-3);
    EXPECT_NEAR(e.z, 30.5, 1e-3);
    for (const char* bad : {"1 gyro 1 2", "1 gyro a b c"}) EXPECT_THROW(InputScript::Parse(bad), std::runtime_error) << bad;
}

}  // namespace
