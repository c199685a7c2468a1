// ui: the plane-vector helpers mesh builders need (lines, outlines): unit vectors, the unsigned
// angle between two directions and the z of their cross product.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Vector2.h"

namespace engine::ui::VectorMath {

// The unit vector of v; a vector too short to have a direction gives (0, 0).
inline Vector2 Normalized(Vector2 v) {
    float m = v.magnitude();
    return m > 1e-6f ? v / m : Vector2{};
}

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// The z component of (a, 0) x (b, 0): positive when b turns counter-clockwise from a.
inline float CrossZ(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The unsigned angle between two directions in radians, 0..pi; 0 when either has no length.
inline float Angle(Vector2 a, Vector2 b) {
    float m = a.magnitude() * b.magnitude();
    if (m < 1e-12f) return 0;
    return std::acos(std::clamp(Dot(a, b) / m, -1.0f, 1.0f));
}

}  // namespace engine::ui::VectorMath
