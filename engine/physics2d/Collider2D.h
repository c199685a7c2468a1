// physics2d: the shape of a scene object in the 2D world. It belongs to the nearest enabled
// Rigidbody2D on its object or above it; without one it is a static shape of its own. The shape
// follows the object's scale, and is made again when the scale or its own values change.
#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;
class Transform;

class Collider2D : public Behaviour {
public:
    static void Describe(auto& t) {
        using C = Collider2D;
        t.Doc("The shape of a scene object in the 2D physics world.").Base(As<Behaviour>);
        t.Property("offset", &C::offset, &C::SetOffset,
                   "The shape's centre relative to the object's origin, in the object's units.")
            .Property("isTrigger", &C::isTrigger, &C::SetIsTrigger,
                      "True makes the shape report entries and let bodies pass through.")
            .Property("friction", &C::friction, &C::SetFriction, "Surface friction, 0 or more (0.4 by default).")
            .Property("bounciness", &C::bounciness, &C::SetBounciness, "How much speed a bounce keeps, 0 (none) or more.");
    }
    ~Collider2D() override;

    // The centre's offset from the object's origin, in the object's own units.
    Vector2 offset() const { return mOffset; }
    void SetOffset(Vector2 offset);
    // A trigger reports entries and is passed through.
    bool isTrigger() const { return mIsTrigger; }
    void SetIsTrigger(bool trigger);
    float friction() const { return mFriction; }
    void SetFriction(float friction);
    float bounciness() const { return mBounciness; }
    void SetBounciness(float bounciness);
    // The body the shape belongs to now (null for a shape of its own, or before the first step).
    Rigidbody2D* attachedRigidbody() const;

    // Used by the world.
    void Sync(PhysicsWorld2D& world);
    void MarkDirty() { mDirty = true; }
    // The body it belonged to is going; the fixture goes with it.
    void LoseFixture();
    void DropWorld();
    int worldIndex = -1;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The Box2D shape for the centre `center` and rotation `angle` (radians) in the body's frame,
    // in metres; `scale` is the object's world scale and `unit` metres per scene unit.
    virtual std::unique_ptr<b2Shape> MakeShape(Vector2 center, float angle, Vector2 scale, float unit) const = 0;
    // Called by subclasses when their size changes.
    void Invalidate() { mDirty = true; }

private:
    void DestroyFixture(PhysicsWorld2D* world);
    void Build(PhysicsWorld2D& world, Rigidbody2D* rb, Vector2 center, float angle, Vector2 scale);

    Vector2 mOffset{};
    bool mIsTrigger = false;
    float mFriction = 0.4f;
    float mBounciness = 0;

    PhysicsWorld2D* mWorld = nullptr;
    bool mDirty = true;
    b2Fixture* mFixture = nullptr;
    b2Body* mOwnBody = nullptr;  // the static body of a shape without a rigidbody
    Rigidbody2D* mAttached = nullptr;
    Transform* mBuiltParent = nullptr;  // the parent when last attached: a move re-attaches
    Vector2 mBuiltScale{};
    Vector2 mBuiltCenter{};
    float mBuiltAngle = 0;
    // The own body's pose at the last sync, for moves of a shape without a rigidbody.
    Vector3 mSyncedPos{};
    Quaternion mSyncedRot{};
};

}  // namespace engine
