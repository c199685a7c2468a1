#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Box2D needs a shape it can resolve: nothing thinner than its slop.
constexpr float MIN_SIZE_M = 0.005f;
}  // namespace

void CircleCollider2D::SetRadius(float radius) {
    radius = std::max(radius, 0.0f);
    if (radius == mRadius) return;
    mRadius = radius;
    Invalidate();
}

// The angle goes unused: a circle is the same however it is turned, and Sync has already placed
// the centre.
std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(Vector2 center, float, Vector2 scale, float unit) const {
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p.Set(center.x * unit, center.y * unit);
    // A radius of 50 at scale (2, 3) and 0.01 metres per unit gives 50 * 3 * 0.01 = 1.5 metres.
    shape->m_radius = std::max(mRadius * std::max(scale.x, scale.y) * unit, MIN_SIZE_M);
    return shape;
}

}  // namespace engine
