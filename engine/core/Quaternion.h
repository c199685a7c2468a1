// core: rotation value type; Euler angles in degrees, applied Z, then X, then Y.
#pragma once
#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const;
    Vector3 eulerAngles() const;

    static constexpr Quaternion identity() { return {}; }
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quaternion AngleAxis(float deg, Vector3 axis);
    static float Dot(const Quaternion& a, const Quaternion& b);
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation from a to b by t (clamped to 0..1) along the shorter arc; a and b
    // stand for the same rotation as their negatives, so the one nearer a is taken.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace engine
