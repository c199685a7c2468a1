// Spherical interpolation of rotations: the angle grows evenly with t, the shorter arc is taken
// when the target is given as its negative, t is clamped, and equal rotations stay put.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

namespace {

using engine::Quaternion;

TEST(QuaternionSlerpTest, TheAngleGrowsEvenlyAlongTheShorterArc) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 0, 90);
    const Quaternion negated{-to.x, -to.y, -to.z, -to.w};  // the same rotation
    struct Case {
        float t;
        float degrees;
    };
    for (const Case c : {Case{0, 0}, Case{0.2f, 18}, Case{0.5f, 45}, Case{1, 90}, Case{-1, 0}, Case{2, 90}}) {
        for (const Quaternion& target : {to, negated}) {
            const Quaternion q = engine::Quaternion::Slerp(from, target, c.t);
            EXPECT_NEAR(Quaternion::Angle(from, q), c.degrees, 1e-2) << "t " << c.t;
            EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5) << "stays a unit quaternion";
        }
    }
    const Quaternion q = Quaternion::Slerp(from, to, 0.5f);
    EXPECT_NEAR(q.eulerAngles().z, 45, 1e-2) << "about the same axis";
}

TEST(QuaternionSlerpTest, NearlyEqualRotationsDoNotDivideByZero) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(10, 20, 30.01f);
    const Quaternion q = Quaternion::Slerp(a, a, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(a, q), 0, 1e-3);
    EXPECT_LT(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 0.02f);
}

// Ten steps of a 0.2 low-pass toward 90 degrees close 1 - 0.8^10 of the angle.
TEST(QuaternionSlerpTest, RepeatedStepsConvergeGeometrically) {
    Quaternion q = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 0, 90);
    for (int i = 0; i < 10; ++i) q = Quaternion::Slerp(q, to, 0.2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90 * (1 - 0.107374182), 0.05);
}

}  // namespace
