// physics2d: a circle; its radius grows with the larger of the object's x and y scale.
#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    static void Describe(auto& t) {
        t.Doc("A circle shape; its radius grows with the object's larger x or y scale.").Base(As<Collider2D>);
        t.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius,
                   "The circle's radius in the object's units, 0 or more.");
    }
    CircleCollider2D() = default;
    std::string TypeName() const override { return "CircleCollider2D"; }

    float radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<b2Shape> MakeShape(Vector2 center, float angle, Vector2 scale, float unit) const override;

private:
    float mRadius = 0.5f;
};

}  // namespace engine
