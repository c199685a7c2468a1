#include "engine/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <stdexcept>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/TriggerHandler2D.h"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

// Box2D calls it inside its step; it only notes what happened.
class PhysicsWorld2D::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld2D& w) : mWorld(w) {}
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) mWorld.BeginTrigger(ColliderOf(a), ColliderOf(b));
    }
    void EndContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) mWorld.EndTrigger(ColliderOf(a), ColliderOf(b));
    }

private:
    PhysicsWorld2D& mWorld;
};

// Held only by the runtime's fixed-step hook, like the tween manager's: the world goes with the
// runtime's hooks, after the runtime has destroyed its objects.
struct PhysicsWorld2D::Attachment {
    std::unique_ptr<PhysicsWorld2D> world;
    Runtime* runtime = nullptr;
};

namespace {
struct Known {
    Runtime* runtime;
    std::weak_ptr<void> attachment;
    PhysicsWorld2D* world;
};
std::vector<Known>& KnownWorlds() {
    static auto* known = new std::vector<Known>;
    return *known;
}
}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Current() {
    Runtime& runtime = Runtime::Current();
    auto& known = KnownWorlds();
    std::erase_if(known, [](const Known& k) { return k.attachment.expired(); });
    for (auto& k : known)
        if (k.runtime == &runtime) return *k.world;
    auto attachment = std::make_shared<Attachment>();
    attachment->world.reset(new PhysicsWorld2D());
    attachment->runtime = &runtime;
    PhysicsWorld2D* world = attachment->world.get();
    runtime.AddHook(Runtime::Phase::Physics, [attachment] { attachment->world->Step(Time::fixedDeltaTime()); });
    known.push_back({&runtime, std::shared_ptr<void>(attachment, attachment.get()), world});
    return *world;
}

PhysicsWorld2D::PhysicsWorld2D() : mListener(std::make_unique<Listener>(*this)) {
    mWorld = std::make_unique<b2World>(b2Vec2(mGravity.x / mUnitsPerMeter, mGravity.y / mUnitsPerMeter));
    mWorld->SetContactListener(mListener.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // The runtime destroys its objects before its hooks, so these lists are empty; a body that
    // outlives the world anyway must not touch it.
    for (Collider2D* c : mColliders) c->DropWorld();
    for (Rigidbody2D* b : mBodies) b->DropWorld();
    mWorld->SetContactListener(nullptr);
}

void PhysicsWorld2D::SetGravity(Vector2 gravity) {
    mGravity = gravity;
    mWorld->SetGravity(b2Vec2(gravity.x / mUnitsPerMeter, gravity.y / mUnitsPerMeter));
}

void PhysicsWorld2D::SetUnitsPerMeter(float units) {
    if (!(units > 0)) throw std::invalid_argument("Physics2D: units per metre must be above 0");
    if (units == mUnitsPerMeter) return;
    // Velocities keep their value in scene units; places and shapes are made again at the next
    // step from the transforms.
    std::vector<std::pair<Vector2, float>> speeds;
    for (Rigidbody2D* b : mBodies) speeds.emplace_back(b->velocity(), b->angularVelocity());
    mUnitsPerMeter = units;
    SetGravity(mGravity);
    for (size_t i = 0; i < mBodies.size(); ++i) {
        mBodies[i]->SetVelocity(speeds[i].first);
        mBodies[i]->SetAngularVelocity(speeds[i].second);
        mBodies[i]->ForgetPose();
    }
    for (Collider2D* c : mColliders) c->MarkDirty();
}

void PhysicsWorld2D::Add(Rigidbody2D* body) {
    body->worldIndex = static_cast<int>(mBodies.size());
    mBodies.push_back(body);
    mReattach = true;
}

void PhysicsWorld2D::Remove(Rigidbody2D* body) {
    int i = body->worldIndex;
    if (i < 0 || i >= static_cast<int>(mBodies.size()) || mBodies[i] != body) return;
    mBodies[i] = mBodies.back();
    mBodies[i]->worldIndex = i;
    mBodies.pop_back();
    body->worldIndex = -1;
    mReattach = true;
}

void PhysicsWorld2D::Add(Collider2D* collider) {
    collider->worldIndex = static_cast<int>(mColliders.size());
    mColliders.push_back(collider);
}

void PhysicsWorld2D::Remove(Collider2D* collider) {
    int i = collider->worldIndex;
    if (i < 0 || i >= static_cast<int>(mColliders.size()) || mColliders[i] != collider) return;
    mColliders[i] = mColliders.back();
    mColliders[i]->worldIndex = i;
    mColliders.pop_back();
    collider->worldIndex = -1;
}

PhysicsWorld2D::Pair PhysicsWorld2D::Key(ObjectId a, ObjectId b) {
    uint64_t x = (uint64_t(a.index) << 32) | a.generation, y = (uint64_t(b.index) << 32) | b.generation;
    return x < y ? Pair{x, y} : Pair{y, x};
}

void PhysicsWorld2D::BeginTrigger(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    auto held = mHeld.find(Key(a->GetInstanceID(), b->GetInstanceID()));
    if (held != mHeld.end()) {
        mHeld.erase(held);  // still touching after a rebuild: no new entry
        return;
    }
    mEntries.emplace_back(a->GetInstanceID(), b->GetInstanceID());
}

void PhysicsWorld2D::EndTrigger(Collider2D* a, Collider2D* b) {
    if (mRebuilding > 0 && a && b) mHeld.insert(Key(a->GetInstanceID(), b->GetInstanceID()));
}

void PhysicsWorld2D::Step(float dt) {
    if (mStepping || (mBodies.empty() && mColliders.empty())) return;
    mStepping = true;
    ++mSteps;
    // By index: no sync adds or removes bodies or shapes (no script or component runs in here).
    for (size_t i = 0; i < mBodies.size(); ++i) mBodies[i]->SyncIn();
    for (size_t i = 0; i < mColliders.size(); ++i) mColliders[i]->Sync(*this);
    mReattach = false;

    mWorld->Step(dt, velocityIterations, positionIterations);

    for (size_t i = 0; i < mBodies.size(); ++i) {
        mBodies[i]->SyncOut();
        mBodies[i]->ClearForces();
    }
    // Held contacts that did not begin again in this step have ended for good.
    mHeld.clear();
    mStepping = false;
    DeliverTriggers();
}

void PhysicsWorld2D::DeliverTriggers() {
    if (mEntries.empty()) return;
    auto entries = std::move(mEntries);
    mEntries.clear();
    // Every handler of the collider's object, and of its body's object when that is another one.
    auto deliver = [](Ref<Collider2D> self, Ref<Collider2D> other) {
        Collider2D* s = self.Get();
        if (!s || !other.Get()) return;
        std::vector<Ref<GameObject>> targets{s->gameObject()};
        if (Rigidbody2D* rb = s->attachedRigidbody(); rb && rb->gameObject() != s->gameObject())
            targets.emplace_back(rb->gameObject());
        for (auto& target : targets) {
            GameObject* go = target.Get();
            if (!go || !go->activeInHierarchy()) continue;
            std::vector<Ref<Component>> handlers;
            for (auto& c : go->components())
                if (dynamic_cast<ITriggerHandler2D*>(c.get())) handlers.emplace_back(c.get());
            for (auto& ref : handlers) {
                // A handler before may have destroyed either side or this one.
                Component* c = ref.Get();
                Collider2D* o = other.Get();
                if (!c || !o || !self.Get() || !c->gameObject()->activeInHierarchy()) continue;
                SafeStep(c, "OnTriggerEnter2D", [&] { dynamic_cast<ITriggerHandler2D*>(c)->OnTriggerEnter2D(o); });
            }
        }
    };
    for (auto& [a, b] : entries) {
        Ref<Collider2D> ra(static_cast<Collider2D*>(Object::Resolve(a)));
        Ref<Collider2D> rb(static_cast<Collider2D*>(Object::Resolve(b)));
        deliver(ra, rb);
        deliver(rb, ra);
    }
}

}  // namespace engine
