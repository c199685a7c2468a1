// The easing curves against values worked out by hand from their equations (duration 1, no
// special case at the ends of the exponential curves), and the drive that maps a time to them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "host/animation/EaseAction.h"
#include "host/animation/EaseAinmationDrive.h"

using EasyAnimationSpace::EaseAction;
using EasyAnimationSpace::EaseAinmationDrive;
using M = EasyAnimationSpace::EaseActionMethod;

namespace {

// Checks the easing curves at four inputs each, then input limits, scaling into a range, angle
// interpolation and the time-driven wrapper. A row pairs a curve with its expected results, and
// the first test walks the rows, matching each result by position to its own list of inputs. The
// later tests call the curves or the drive directly with literal numbers and share no state.
struct Row {
    M method;
    std::array<float, 4> at;  // values at 0, 0.25, 0.5 and 1
};

// The vector is a function-local static, built on the first call and returned by reference, so the
// size check and the loop see the same rows. The values follow the curve equations: InOutQuad at
// 0.25 is 2 * 0.25^2 = 0.125.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        {M::Linear, {0, 0.25f, 0.5f, 1}},
        {M::Spring, {0, 0.663336709f, 1.0510158f, 1}},
        {M::InQuad, {0, 0.0625f, 0.25f, 1}},
        {M::OutQuad, {0, 0.4375f, 0.75f, 1}},
        {M::InOutQuad, {0, 0.125f, 0.5f, 1}},
        {M::InCubic, {0, 0.015625f, 0.125f, 1}},
        {M::OutCubic, {0, 0.578125f, 0.875f, 1}},
        {M::InOutCubic, {0, 0.0625f, 0.5f, 1}},
        {M::InQuart, {0, 0.00390625f, 0.0625f, 1}},
        {M::OutQuart, {0, 0.68359375f, 0.9375f, 1}},
        {M::InOutQuart, {0, 0.03125f, 0.5f, 1}},
        {M::InQuint, {0, 0.0009765625f, 0.03125f, 1}},
        {M::OutQuint, {0, 0.762695312f, 0.96875f, 1}},
        {M::InOutQuint, {0, 0.015625f, 0.5f, 1}},
        {M::InSine, {0, 0.0761204675f, 0.292893219f, 1}},
        {M::OutSine, {0, 0.382683432f, 0.707106781f, 1}},
        {M::InOutSine, {0, 0.146446609f, 0.5f, 1}},
        {M::InExpo, {0.0009765625f, 0.00552427173f, 0.03125f, 1}},
        {M::OutExpo, {0, 0.823223305f, 0.96875f, 0.999023438f}},
        {M::InOutExpo, {0.00048828125f, 0.015625f, 0.5f, 0.999511719f}},
        {M::InCirc, {0, 0.0317541634f, 0.133974596f, 1}},
        {M::OutCirc, {0, 0.661437828f, 0.866025404f, 1}},
        {M::InOutCirc, {0, 0.0669872981f, 0.5f, 1}},
        {M::InBounce, {0, 0.02734375f, 0.234375f, 1}},
        {M::OutBounce, {0, 0.47265625f, 0.765625f, 1}},
        {M::InOutBounce, {0, 0.1171875f, 0.5f, 1}},
        {M::InBack, {0, -0.0641365625f, -0.0876975f, 1}},
        {M::OutBack, {0, 0.817409688f, 1.0876975f, 1}},
        {M::InOutBack, {0, -0.0996818393f, 0.5f, 1}},
        {M::InElastic, {0, -0.00552427173f, -0.015625f, 1}},
        {M::OutElastic, {0, 0.911611652f, 1.015625f, 1}},
        {M::InOutElastic, {0, -0.0078125f, 0.5f, 1}},
    };
    return rows;
}

TEST(EaseActionTest, EveryCurveAtItsWorkedValues) {
    // A row lost from the table would only make the loop shorter, so the count is asserted before
    // it.
    ASSERT_EQ(Table().size(), 32u) << "one row per curve";
    const std::array<float, 4> xs = {0, 0.25f, 0.5f, 1};
    for (const Row& row : Table())
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(EaseAction::GetEaseAction(row.method, xs[i]), row.at[i], 2e-6)
                << "curve " << static_cast<int>(row.method) << " at " << xs[i];
}

TEST(EaseActionTest, EndsAndValuesPastOne) {
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::InExpo, 0), 0.0009765625f) << "2^-10, not 0";
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::OutBounce, 0.5f), 0.765625f);
    EXPECT_NEAR(EaseAction::GetEaseAction(M::InBack, 0.5f), -0.0876975f, 1e-7);
    // Only Linear and Spring limit their input; the others run on past the end.
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::Linear, 1.5f), 1);
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::Spring, 1.5f), 1);
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::InQuad, 1.5f), 2.25f);
    // With t = 1.5 - 1 = 0.5 and an overshoot of 1.70158: 0.5^2 * (2.70158 * 0.5 + 1.70158) + 1 =
    // 1.7630925.
    EXPECT_NEAR(EaseAction::GetEaseAction(M::OutBack, 1.5f), 1.7630925f, 1e-5);
    EXPECT_FLOAT_EQ(EaseAction::GetEaseAction(M::Linear, -0.5f), 0);
    // The named forms scale into [start, end].
    EXPECT_FLOAT_EQ(EaseAction::OutQuad(10, 20, 0.5f), 17.5f);
    EXPECT_FLOAT_EQ(EaseAction::InOutElastic(2, 4, 1), 4);
}

TEST(EaseActionTest, PunchAndClerp) {
    EXPECT_EQ(EaseAction::Punch(3, 0), 0);
    EXPECT_EQ(EaseAction::Punch(3, 1), 0);
    // 0.075 is a quarter of the 0.3 period, so the sine is 1 and the decay alone sets the result:
    // 2 * 2^-0.75, about 1.189.
    EXPECT_NEAR(EaseAction::Punch(2, 0.075f), 2 * std::pow(2.0f, -0.75f) * std::sin(0.075f * 2 * 3.14159265f / 0.3f), 1e-5);
    // Going forward would be 340 degrees, more than half a turn, so the travel becomes -20 and
    // halfway is 10 - 10 = 0.
    EXPECT_FLOAT_EQ(EaseAction::Clerp(10, 350, 0.5f), 0) << "the short way, backwards through 0";
    EXPECT_FLOAT_EQ(EaseAction::Clerp(10, 350, 1), -10);
    // The result is not wrapped into one turn: 350 + 20 / 2 stays 360 and does not become 0.
    EXPECT_FLOAT_EQ(EaseAction::Clerp(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(EaseAction::Clerp(0, 90, 0.5f), 45);
}

TEST(EaseActionTest, DriveMapsTimeIntoItsDuration) {
    EaseAinmationDrive drive(2, 0, 1, M::InQuad);
    EXPECT_FLOAT_EQ(drive.getProgress(1), 0.25f);
    // The limit has to act on the time, because InQuad does not limit its own input: 5 / 2 = 2.5
    // would give 6.25.
    EXPECT_FLOAT_EQ(drive.getProgress(5), 1) << "time is limited to the duration";
    EXPECT_FLOAT_EQ(drive.getProgress(-1), 0);
    EXPECT_EQ(drive.overVector, engine::Vector3(1, 1, 1));
    EaseAinmationDrive instant(0, 0, 1, M::Linear);
    EXPECT_FLOAT_EQ(instant.getProgress(0), 1) << "a duration of 0 reads as the end, not NaN";
}

}  // namespace
