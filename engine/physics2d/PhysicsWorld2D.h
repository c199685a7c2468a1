// physics2d: the Box2D world of one runtime. It attaches itself to the runtime's fixed step on
// first use and goes away with the runtime. Each step: moved objects teleport their bodies and
// changed shapes are made again, Box2D steps, bodies write their place back to their transforms,
// and then the trigger entries of the step are handed to the handlers on both objects.
//
// Box2D works in metres and caps how far a body moves per step (2 m); scenes are measured in
// scene units (pixels on a canvas). unitsPerMeter converts between them, so that a body measured
// in pixels moves at game speed.
#pragma once
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Runtime;

class PhysicsWorld2D {
public:
    static constexpr float DEFAULT_UNITS_PER_METER = 100.0f;

    // The world of the current runtime, made on first use; throws std::logic_error without one.
    static PhysicsWorld2D& Current();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    b2World& world() { return *mWorld; }
    // Scene units per Box2D metre. A change re-places every body and shape.
    float unitsPerMeter() const { return mUnitsPerMeter; }
    void SetUnitsPerMeter(float units);
    float metersPerUnit() const { return 1.0f / mUnitsPerMeter; }
    // Scene units per second squared; by default 9.81 m/s² downwards.
    Vector2 gravity() const { return mGravity; }
    void SetGravity(Vector2 gravity);
    int velocityIterations = 8;
    int positionIterations = 3;

    // One step of `dt` seconds (the runtime's fixed step calls it).
    void Step(float dt);
    int64_t stepCount() const { return mSteps; }
    size_t bodyCount() const { return mBodies.size(); }
    size_t colliderCount() const { return mColliders.size(); }

    // Used by bodies and colliders.
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);
    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    // A body appeared, went or changed: shapes look for their body again before the next step.
    void ReattachColliders() { mReattach = true; }
    bool reattachPending() const { return mReattach; }
    // Box2D ends the contacts of a shape that is made again or of a body whose type changes;
    // inside such a change, trigger contacts that end are held, and one that begins again in the
    // next step is no new entry.
    class Rebuild {
    public:
        explicit Rebuild(PhysicsWorld2D& w) : mWorld(w) { ++mWorld.mRebuilding; }
        ~Rebuild() { --mWorld.mRebuilding; }
        Rebuild(const Rebuild&) = delete;
        Rebuild& operator=(const Rebuild&) = delete;

    private:
        PhysicsWorld2D& mWorld;
    };

private:
    class Listener;
    struct Attachment;
    using Pair = std::pair<uint64_t, uint64_t>;
    PhysicsWorld2D();
    static Pair Key(ObjectId a, ObjectId b);
    void BeginTrigger(Collider2D* a, Collider2D* b);
    void EndTrigger(Collider2D* a, Collider2D* b);
    void DeliverTriggers();

    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<Listener> mListener;
    float mUnitsPerMeter = DEFAULT_UNITS_PER_METER;
    Vector2 mGravity{0, -9.81f * DEFAULT_UNITS_PER_METER};
    std::vector<Rigidbody2D*> mBodies;
    std::vector<Collider2D*> mColliders;
    bool mReattach = false;
    bool mStepping = false;
    int mRebuilding = 0;
    int64_t mSteps = 0;
    std::vector<std::pair<ObjectId, ObjectId>> mEntries;  // collected in the step
    std::set<Pair> mHeld;                                 // trigger contacts ended by a rebuild
};

}  // namespace engine
