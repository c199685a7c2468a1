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
        // Input is static, so a held button or a queued event from one test would show up in the
        // next. TearDown resets it again, which keeps tests of other fixtures apart from these.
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
    // Down is an edge, true only in the frame that took the press, while the button itself stays
    // held until an Up arrives. The typed text likewise lasts one frame.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::inputString(), "");
    // A release and a new press in one frame: both show, in order.
    Input::QueuePointer(PointerAction::Up, {11, 20});
    Input::QueuePointer(PointerAction::Down, {30, 40});
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The two edge flags cannot tell which came first; the event list keeps the order. The
    // assertion on its size guards the index below.
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::pointerEvents()[0].action, PointerAction::Up);
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::QueueScroll({0, 1});
    // Scrolls queued for the same frame add up, 1 + 2 = 3, and a frame without any starts from
    // zero.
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
    // A negative interval is ignored and leaves the 0.1 set before.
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
    // Nine lines give ten steps, because the click counts twice and the comment not at all. Steps
    // stay in the order of the file: the 3f click comes before the text at 1 second.
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[9].kind, InputScript::Step::Kind::Scroll);
    // A scroll step keeps its amount in the position field, with the sign as written.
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
    // Each entry breaks one rule: the form of the time, the action, the number of coordinates, the
    // key name, the closing quote, the sign of the time and the frame suffix.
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
    // The arguments are the frame number, the time in seconds and the frame height used to flip
    // rows; the result is the number of events queued by this call.
    EXPECT_EQ(script.QueueDue(1, 0.0, 300), 1);
    Tick();
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 300)) << "row 0 from the top is y 300 from the bottom";
    // Frame 2 is due by its number; the move waits for its time and holds back the later step.
    EXPECT_EQ(script.QueueDue(2, 0.02, 300), 0);
    // At 0.05 the move is due, which frees the up step whose frame 2 has already passed, so both
    // go out together.
    EXPECT_EQ(script.QueueDue(3, 0.05, 300), 2);
    EXPECT_TRUE(script.finished());
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The last event of the frame sets the position: the up at row 100 gives 300 - 100 = 200,
    // replacing the move's 300 - 30 = 270.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 200));
}

TEST_F(InputTest, GyroLinesSetTheAttitudeWhenDue) {
    auto script = InputScript::Parse("0 gyro 0 0 90\n2f gyro 10 -20 30.5\n");
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[1].kind, InputScript::Step::Kind::Gyro);
    EXPECT_EQ(script.QueueDue(1, 0.0, 300), 1);
    // A gyro step takes effect inside QueueDue, with no Tick in between, unlike pointer events,
    // which wait for the next frame.
    EXPECT_NEAR(Input::gyro().attitude().eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(script.QueueDue(2, 0.02, 300), 1);
    const Vector3 e = Input::gyro().attitude().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    // Angles are read back between 0 and 360, so -20 returns as 360 - 20 = 340.
    EXPECT_NEAR(e.y, 340, 1e-3);
    EXPECT_NEAR(e.z, 30.5, 1e-3);
    for (const char* bad : {"1 gyro 1 2", "1 gyro a b c"}) EXPECT_THROW(InputScript::Parse(bad), std::runtime_error) << bad;
}

TEST_F(InputTest, WaitsHoldLaterStepsWhoseTimesCountFromTheWaitsEnd) {
    auto script = InputScript::Parse(
        "1f move 5 5\n"
        "wait log \"login screen\"\n"
        "2f click 10 10\n"
        "0.5 text \"a\"\n"
        "wait 5 active Root/Panel\n"
        "3f end\n",
        "in.txt");
    // A line written before the wait is reached still counts: it came after the start.
    script.OnLog("12:00: Crystal Quest: login screen");
    EXPECT_EQ(script.QueueDue(1, 0.0, 100, 0), 1) << "the move; the wait ends at once, the click is two frames on";
    // The wait ended in the call for frame 1, so frames count from 0 and the click is due in frame
    // 0 + 2 = 2. Its press and release make the result 2.
    EXPECT_EQ(script.QueueDue(2, 0.02, 100, 0), 2);
    script = InputScript::Parse(
        "1f move 5 5\nwait log \"login screen\"\n2f click 10 10\n0.5 text \"a\"\n"
        "wait 5 active Root/Panel\n3f end\n",
        "in.txt");
    EXPECT_EQ(script.QueueDue(1, 0.0, 100, 0), 1);
    EXPECT_EQ(script.Waiting(), "the log text \"login screen\"");
    EXPECT_EQ(script.QueueDue(5, 0.08, 100, 1), 0);
    script.OnLog("the login");
    EXPECT_EQ(script.QueueDue(6, 0.1, 100, 2), 0) << "a part of the text is not enough";
    script.OnLog("12:00: Crystal Quest: login screen");
    EXPECT_EQ(script.QueueDue(7, 0.12, 100, 3), 0) << "met after frame 6: the click is due in frame 8";
    EXPECT_EQ(script.QueueDue(8, 0.14, 100, 3), 2);
    EXPECT_EQ(script.QueueDue(9, 0.5, 100, 3), 0) << "0.5 s after 0.12";
    // The wait was met in the call at 0.12, so the text is due at 0.12 + 0.5 = 0.62. Once it is
    // out, the script moves on to the object wait.
    EXPECT_EQ(script.QueueDue(30, 0.62, 100, 3), 1);
    EXPECT_EQ(script.Waiting(), "the object \"Root/Panel\" to be active");

    // The object wait: an inactive object does not count.
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    panel->SetActive(false);
    EXPECT_EQ(script.QueueDue(31, 0.64, 100, 4), 0);
    panel->SetActive(true);
    // The wait is met in this call, so the end line counts from frame 31 and allows frames up to
    // 31 + 3 = 34.
    EXPECT_EQ(script.QueueDue(32, 0.66, 100, 5), 0);
    EXPECT_FALSE(script.ended());
    EXPECT_EQ(script.QueueDue(34, 0.7, 100, 5), 0);
    EXPECT_FALSE(script.ended()) << "three frames after frame 31 still run";
    EXPECT_FALSE(script.EndsAt(34, 0.7));
    // EndsAt answers before QueueDue has been called for that frame; the call below is what sets
    // ended.
    EXPECT_TRUE(script.EndsAt(35, 0.72)) << "frame 34 is the last: the one to capture";
    script.QueueDue(35, 0.72, 100, 5);
    EXPECT_TRUE(script.ended());
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.failure().empty());
}

TEST_F(InputTest, AWaitHearsOnlyTheLogAfterThePreviousWaitAndRunsOutOfTime) {
    auto script = InputScript::Parse("wait log main\n0f click 1 1\nwait 2 log main\n1f up 1 1\n", "in.txt");
    script.OnLog("main screen");
    EXPECT_EQ(script.QueueDue(1, 0, 100, 10), 2) << "the first wait ends at once, then the click";
    EXPECT_EQ(script.QueueDue(2, 0.02, 100, 10), 0) << "the same line does not end the second wait";
    // The last argument is a clock of its own, in seconds, that limits waits. The second wait
    // began at 10 with 2 s to spend, so 11.9 is still in time and 12 is not.
    EXPECT_EQ(script.QueueDue(3, 0.04, 100, 11.9), 0);
    EXPECT_TRUE(script.failure().empty());
    EXPECT_EQ(script.QueueDue(4, 0.06, 100, 12), 0);
    // The message gives the line of the wait in the file and the frame before the failing call: 4
    // - 1 = 3.
    EXPECT_EQ(script.failure(), "in.txt:3: waited 2 s for the log text \"main\" in vain (frame 3)");
    script.OnLog("main screen");
    EXPECT_EQ(script.QueueDue(5, 0.08, 100, 12), 0) << "a failed replay queues nothing more";

    // Bad wait lines name their line.
    for (const char* bad : {"wait", "wait log", "wait 0 log x", "wait 3", "wait 3 seen x", "wait active \"open"}) {
        try {
            InputScript::Parse(std::string("# first\n") + bad, "in.txt");
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("in.txt:2"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
