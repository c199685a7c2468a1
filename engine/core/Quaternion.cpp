#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float DEG = 3.14159265358979323846f / 180.0f;
constexpr double DEG_D = 3.14159265358979323846 / 180.0;
float NormalizeAngle(float deg) {
    float a = std::fmod(deg, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}
}  // namespace

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.normalized();
    float h = deg * DEG * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation about Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler() for the Y*X*Z order, read from the rotation matrix. Near straight up or
    // down the angles are ill-conditioned, so the matrix is worked in double from the normalised
    // quaternion, and cos(x) is taken from the matrix (asin loses its precision near +-90).
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n <= 0) return {};
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    double sinX = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    double cosXsinY = 2.0 * (qx * qz + qw * qy), cosXcosY = 1.0 - 2.0 * (qx * qx + qy * qy);
    double cosXsinZ = 2.0 * (qx * qy + qw * qz), cosXcosZ = 1.0 - 2.0 * (qx * qx + qz * qz);
    double cosX = std::sqrt(cosXsinY * cosXsinY + cosXcosY * cosXcosY);
    double ex, ey, ez;
    if (cosX < 1e-9) {
        // Straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        ex = sinX > 0 ? 90.0 : -90.0;
        ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz)) / DEG_D;
        ez = 0;
    } else {
        ex = std::atan2(sinX, cosX) / DEG_D;
        ey = std::atan2(cosXsinY, cosXcosY) / DEG_D;
        ez = std::atan2(cosXsinZ, cosXcosZ) / DEG_D;
    }
    return {NormalizeAngle(static_cast<float>(ex)), NormalizeAngle(static_cast<float>(ey)),
            NormalizeAngle(static_cast<float>(ez))};
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f / DEG;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    double cosine = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    double sign = 1;
    if (cosine < 0) {
        cosine = -cosine;
        sign = -1;
    }
    double wa, wb;
    if (cosine > 0.9995) {
        // Nearly the same rotation: the arc is too short for sin() to divide by.
        wa = 1 - t;
        wb = t;
    } else {
        const double angle = std::acos(cosine);
        const double s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    wb *= sign;
    double x = wa * a.x + wb * b.x, y = wa * a.y + wb * b.y, z = wa * a.z + wb * b.z, w = wa * a.w + wb * b.w;
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < 1e-12) return a;
    return {float(x / length), float(y / length), float(z / length), float(w / length)};
}

}  // namespace engine
