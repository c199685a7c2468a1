/*
 * Switches the gyroscope on at start, then eases the object toward the sensor's attitude every
 * frame and prints that same attitude, unsmoothed, on screen.
 */
#include "host/gameplay/GyroChange.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"

namespace lumen {
namespace {

std::string FloatText(float v) {
    char buf[32];
    // The written text has no terminating zero, so its length comes from end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

}  // namespace

void GyroChange::Start() {
    engine::input::Gyroscope& gyro = engine::input::Input::gyro();
    gyro.SetEnabled(true);
    gyro.SetUpdateInterval(0.1f);
    // Read once, as a device warms its sensors up by being asked; the values are not used.
    (void)gyro.gravity();
    (void)gyro.rotationRate();
    (void)gyro.rotationRateUnbiased();
    (void)gyro.userAcceleration();
}

void GyroChange::Update() {
    engine::Transform* t = gameObject()->transform();
    // The step is per frame, not per second: a gap of 90 degrees shrinks to 72, then to 57.6, so
    // higher frame rates settle sooner.
    t->SetRotation(engine::Quaternion::Slerp(t->rotation(), engine::input::Input::gyro().attitude(), lowPassFilterFactor));
}

void GyroChange::OnGUI() {
    engine::gui::GUI::Label(engine::Rect(50, 100, 500, 20), LabelText(engine::input::Input::gyro().attitude()));
}

std::string GyroChange::LabelText(const engine::Quaternion& a) {
    return "Label : " + FloatText(a.x) + "       " + FloatText(a.y) + "         " + FloatText(a.z);
}

}  // namespace lumen
