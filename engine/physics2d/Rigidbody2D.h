// physics2d: a body of the 2D world. Its scene object's transform and the body are kept in step:
// moving the object teleports the body before the next step; after a step the body's position and
// rotation are written back. Values are in scene units (the world's length scale converts them to
// Box2D metres), angles in degrees.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Behaviour {
public:
    static void Describe(auto& t) {
        using R = Rigidbody2D;
        t.Doc("A body of the 2D physics world that moves its scene object.").Base(As<Behaviour>);
        // Templates name the type; scripts set a RigidbodyType2D value (bind_physics2d.cpp).
        t.Property("bodyType", &R::bodyTypeName, &R::SetBodyTypeName, "\"Dynamic\", \"Kinematic\" or \"Static\".",
                   Face::TemplateOnly)
            .Property("mass", &R::mass, &R::SetMass, "The body's mass; values below 0.0001 become 0.0001.")
            .Property("gravityScale", &R::gravityScale, &R::SetGravityScale,
                      "How strongly gravity pulls the body; 0 switches gravity off for it.")
            .Property("drag", &R::drag, &R::SetDrag, "Damping that slows the movement of the body; 0 or more.")
            .Property("angularDrag", &R::angularDrag, &R::SetAngularDrag,
                      "Damping that slows the spin of the body; 0 or more.")
            .Property("freezeRotation", &R::freezeRotation, &R::SetFreezeRotation, "True keeps the body from rotating.")
            .Property("velocity", &R::velocity, &R::SetVelocity, "The body's velocity in scene units per second.")
            .Property("angularVelocity", &R::angularVelocity, &R::SetAngularVelocity,
                      "The body's spin in degrees per second, counter-clockwise.");
    }
    Rigidbody2D() = default;
    ~Rigidbody2D() override;
    std::string TypeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D bodyType() const { return mType; }
    // Setting the type the body already has does nothing (a frame loop may set it every frame).
    void SetBodyType(RigidbodyType2D type);
    // The type by name, as templates write it; an unknown name throws std::invalid_argument.
    std::string bodyTypeName() const;
    void SetBodyTypeName(const std::string& name);
    float mass() const { return mMass; }
    void SetMass(float mass);
    float gravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    float drag() const { return mDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // Scene units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degrees);
    // The body's place in the world (scene units) and its angle (degrees).
    Vector2 position() const;
    float rotation() const;
    bool IsAwake() const;
    void WakeUp();

    // A continuous force (scene units) acts over the next step; forces added before it add up.
    // An impulse changes the velocity at once. Only dynamic bodies move by them.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // The forces added since the last step.
    Vector2 totalForce() const { return mForce; }
    float totalTorque() const { return mTorque; }

    // Used by the world and the colliders.
    b2Body* body() const { return mBody; }
    PhysicsWorld2D* world() const { return mWorld; }
    void SyncIn();
    void SyncOut();
    void ClearForces() { mForce = {}, mTorque = 0; }
    void ApplyMass();
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    // The world is going away first: forget it.
    void DropWorld();
    // The next step places the body where its transform is, moved or not.
    void ForgetPose() { mPoseKnown = false; }
    int worldIndex = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateBody();
    void DestroyBody();

    RigidbodyType2D mType = RigidbodyType2D::Dynamic;
    float mMass = 1;
    float mGravityScale = 1;
    float mDrag = 0;
    float mAngularDrag = 0.05f;
    bool mFreezeRotation = false;
    // Kept while there is no Box2D body, handed over when it is made.
    Vector2 mVelocity{};
    float mAngularVelocity = 0;

    Vector2 mForce{};
    float mTorque = 0;

    PhysicsWorld2D* mWorld = nullptr;
    b2Body* mBody = nullptr;
    std::vector<Collider2D*> mColliders;
    // The transform's world pose as last synced; another value means the object was moved.
    bool mPoseKnown = false;
    Vector3 mSyncedPos{};
    Quaternion mSyncedRot{};
    float mSyncedAngle = 0;  // radians, the body's angle at the last sync
    Vector2 mSyncedBody{};   // metres, the body's place at the last sync
};

}  // namespace engine
