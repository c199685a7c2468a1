// input: the device gyroscope. A desktop has none, so headless runs and tests set the readings.
#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine::input {

class Gyroscope {
public:
    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value) { mEnabled = value; }
    float updateInterval() const { return mUpdateInterval; }
    void SetUpdateInterval(float seconds) { mUpdateInterval = seconds > 0 ? seconds : mUpdateInterval; }

    // The device orientation.
    Quaternion attitude() const { return mAttitude; }
    Vector3 gravity() const { return mGravity; }
    Vector3 rotationRate() const { return mRotationRate; }
    Vector3 rotationRateUnbiased() const { return mRotationRateUnbiased; }
    Vector3 userAcceleration() const { return mUserAcceleration; }

    // Readings, as a device (or a test) reports them.
    void SetAttitude(const Quaternion& q) { mAttitude = q; }
    void SetGravity(Vector3 v) { mGravity = v; }
    void SetRotationRate(Vector3 v) { mRotationRate = v; }
    void SetRotationRateUnbiased(Vector3 v) { mRotationRateUnbiased = v; }
    void SetUserAcceleration(Vector3 v) { mUserAcceleration = v; }

private:
    bool mEnabled = false;
    float mUpdateInterval = 0.0167f;
    Quaternion mAttitude{};
    Vector3 mGravity{0, 0, -1};  // a phone lying face up
    Vector3 mRotationRate{};
    Vector3 mRotationRateUnbiased{};
    Vector3 mUserAcceleration{};
};

}  // namespace engine::input
