// The gyroscope tilt: the gyroscope is switched on at start, the object closes a fifth of the
// remaining angle each frame toward the attitude, and the raw attitude is labelled every GUI pass.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "host/gameplay/GyroChange.h"

namespace {

using engine::Quaternion;
using engine::input::Input;
using lumen::GyroChange;

// Feeds attitudes into the shared static gyroscope input and checks how one object's rotation and
// the GUI labels follow. Each test sets an attitude, steps the runtime by hand, then reads the
// result back. Input outlives the runtime, so it is reset both before and after a test, or one
// attitude would leak into the next.
class GyroChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStdoutEnabled(false);
        Input::Reset();
        mRuntime = std::make_unique<engine::Runtime>();
        mObject = engine::GameObject::Create("Tilt");
        mObject->AddComponent<GyroChange>();
    }
    void TearDown() override {
        mRuntime.reset();
        Input::Reset();
    }
    float Angle() const { return Quaternion::Angle(Quaternion::identity(), mObject->transform()->rotation()); }

    std::unique_ptr<engine::Runtime> mRuntime;
    engine::GameObject* mObject = nullptr;
};

TEST_F(GyroChangeTest, TheObjectClosesAFifthOfTheRemainingAngleEachFrame) {
    Input::gyro().SetAttitude(Quaternion::Euler(0, 0, 90));
    mRuntime->Tick(1.0f / 60);
    EXPECT_TRUE(Input::gyro().enabled());
    EXPECT_FLOAT_EQ(Input::gyro().updateInterval(), 0.1f);
    // A fifth of 90 degrees is 18, which leaves 72 for the next frame.
    EXPECT_NEAR(Angle(), 18, 0.01);
    for (int i = 1; i < 10; ++i) mRuntime->Tick(1.0f / 60);
    // Ten frames leave 90 * 0.8^10, about 9.66 degrees, hence 80.34.
    EXPECT_NEAR(Angle(), 80.34, 0.05);
    EXPECT_NEAR(mObject->transform()->eulerAngles().z, 80.34, 0.05) << "about the attitude's own axis";
}

TEST_F(GyroChangeTest, TheAttitudeIsAppliedAsReportedAlongTheShorterArc) {
    const Quaternion q = Quaternion::Euler(30, 0, 0);
    // A quaternion and its negation are one rotation, but blending toward the negated one without
    // a sign check would take the long way round.
    Input::gyro().SetAttitude({-q.x, -q.y, -q.z, -q.w});  // the same attitude, negated
    for (int i = 0; i < 60; ++i) mRuntime->Tick(1.0f / 60);
    EXPECT_LT(Quaternion::Angle(mObject->transform()->rotation(), q), 0.05f);
}

TEST_F(GyroChangeTest, TheRawAttitudeIsLabelledEveryGuiPass) {
    Input::gyro().SetAttitude(Quaternion::Euler(0, 0, 90));
    for (int frame = 0; frame < 2; ++frame) {
        mRuntime->Tick(1.0f / 60);
        const auto& labels = engine::gui::GUI::labels();
        // Still one label in the second frame, so labels do not pile up between ticks.
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].rect, engine::Rect(50, 100, 500, 20));
        // The z component is sin(45°), since a quaternion holds half the angle; w is not printed.
        EXPECT_EQ(labels[0].text, "Label : 0       0         0.70710677");
    }
    EXPECT_EQ(GyroChange::LabelText({0.5f, -0.25f, 1e-7f, 1}), "Label : 0.5       -0.25         1e-07");
}

}  // namespace
