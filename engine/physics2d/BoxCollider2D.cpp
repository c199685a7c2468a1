/*
 * Turns a width and height in object units into a Box2D box in metres, and asks for a rebuild only
 * when the clamped size really changes.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
// Box2D needs a shape it can resolve: nothing thinner than its slop.
constexpr float MIN_HALF_M = 0.005f;
}  // namespace

void BoxCollider2D::SetSize(Vector2 size) {
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    if (size == mSize) return;
    mSize = size;
    Invalidate();
}

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(Vector2 center, float angle, Vector2 scale, float unit) const {
    auto shape = std::make_unique<b2PolygonShape>();
    // Size 4, scale 2 and 0.01 metres per unit give 4 * 0.5 * 2 * 0.01 = 0.04.
    float hx = std::max(mSize.x * 0.5f * scale.x * unit, MIN_HALF_M);
    float hy = std::max(mSize.y * 0.5f * scale.y * unit, MIN_HALF_M);
    shape->SetAsBox(hx, hy, b2Vec2(center.x * unit, center.y * unit), angle);
    return shape;
}

}  // namespace engine
