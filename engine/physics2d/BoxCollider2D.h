// physics2d: a rectangle, centred on the offset, scaled with the object.
#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    static void Describe(auto& t) {
        t.Doc("A rectangle shape that follows the object's scale.").Base(As<Collider2D>);
        t.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize,
                   "The rectangle's width and height in the object's units, 0 or more.");
    }
    BoxCollider2D() = default;
    std::string TypeName() const override { return "BoxCollider2D"; }

    Vector2 size() const { return mSize; }
    void SetSize(Vector2 size);

protected:
    // The box is turned by the angle about its own centre, not about the body's origin. The caller
    // owns the result.
    std::unique_ptr<b2Shape> MakeShape(Vector2 center, float angle, Vector2 scale, float unit) const override;

private:
    // Full width and height; MakeShape halves them. SetSize raises negative values to 0, so (-3,
    // 2) is stored as (0, 2).
    Vector2 mSize{1, 1};
};

}  // namespace engine
