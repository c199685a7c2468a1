/*
 * Ties a scene object's transform to one Box2D body and converts between scene units and degrees
 * on one side and metres and radians on the other. Settings live in members and are pushed to the
 * body when there is one, so they can be set before Awake and survive the body. Around a step,
 * SyncIn moves a changed transform and the stored forces into Box2D, and SyncOut writes the result
 * back. Both compare against the pose saved at the last sync, which tells a move by the scene from
 * a move by physics.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

namespace {
// Degrees per radian, about 57.3: multiply to get degrees, divide to get radians, so 90 / DEG is
// about 1.571.
constexpr float DEG = 180.0f / std::numbers::pi_v<float>;
// Keeps the mass above zero, because Box2D's SetMassData turns a mass of 0 or less into 1.
constexpr float MIN_MASS = 0.0001f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

const char* TypeText(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return "Kinematic";
        case RigidbodyType2D::Static: return "Static";
        default: return "Dynamic";
    }
}

// Matching is exact and case-sensitive. The throw comes before SetBodyType runs, so a bad name
// leaves the body's type as it was.
RigidbodyType2D ParseType(const std::string& s) {
    if (s == "Dynamic") return RigidbodyType2D::Dynamic;
    if (s == "Kinematic") return RigidbodyType2D::Kinematic;
    if (s == "Static") return RigidbodyType2D::Static;
    throw std::invalid_argument("body type \"" + s + "\" is none of Dynamic, Kinematic, Static");
}

// The angle about z of a world rotation, in radians.
float AngleOf(const Quaternion& q) { return q.eulerAngles().z / DEG; }
}  // namespace

std::string Rigidbody2D::bodyTypeName() const { return TypeText(mType); }
void Rigidbody2D::SetBodyTypeName(const std::string& name) { SetBodyType(ParseType(name)); }

Rigidbody2D::~Rigidbody2D() { DestroyBody(); }

void Rigidbody2D::Awake() {
    mWorld = &PhysicsWorld2D::Current();
    CreateBody();
}

// Returns early until Awake has found a world. The body is switched on before the world starts to
// step it.
void Rigidbody2D::OnEnable() {
    if (!mWorld) return;
    if (!mBody) CreateBody();
    mBody->SetEnabled(true);
    mWorld->Add(this);
}

// The Box2D body is kept but disabled, so its velocity and settings are still there at the next
// OnEnable.
void Rigidbody2D::OnDisable() {
    if (!mWorld) return;
    if (mBody) mBody->SetEnabled(false);
    mWorld->Remove(this);
}

void Rigidbody2D::OnDestroy() { DestroyBody(); }

// Does nothing when a body exists, so Awake and OnEnable may both ask for one. The stored velocity
// is converted on the way in: 200 units per second at 100 units per metre becomes 2 m/s. Recording
// the pose at the end keeps the first SyncIn from teleporting a body that is already in place.
void Rigidbody2D::CreateBody() {
    if (mBody || !mWorld) return;
    float m = mWorld->metersPerUnit();
    Transform* t = transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    b2BodyDef def;
    def.type = ToBox2D(mType);
    def.position.Set(p.x * m, p.y * m);
    def.angle = AngleOf(q);
    def.linearVelocity.Set(mVelocity.x * m, mVelocity.y * m);
    def.angularVelocity = mAngularVelocity / DEG;
    def.linearDamping = mDrag;
    def.angularDamping = mAngularDrag;
    def.gravityScale = mGravityScale;
    def.fixedRotation = mFreezeRotation;
    def.enabled = false;  // OnEnable switches it on
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    mBody = mWorld->world().CreateBody(&def);
    ApplyMass();
    mPoseKnown = true;
    mSyncedPos = p;
    mSyncedRot = q;
    mSyncedAngle = def.angle;
    mSyncedBody = {def.position.x, def.position.y};
}

// Runs from OnDestroy and again from the destructor; the second run finds no body and no
// colliders. The collider list is moved out first, so a Detach during the loop cannot disturb the
// iteration. Shapes let go of their fixtures before Box2D frees these along with the body.
void Rigidbody2D::DestroyBody() {
    if (mWorld) mWorld->Remove(this);
    auto colliders = std::move(mColliders);
    mColliders.clear();
    for (Collider2D* c : colliders) c->LoseFixture();
    if (mBody && mWorld) {
        // Keeps the velocity for a body made again (a template's value read back).
        mVelocity = velocity();
        mAngularVelocity = angularVelocity();
        mWorld->world().DestroyBody(mBody);
    }
    mBody = nullptr;
}

// Makes no Box2D call, since the b2World frees its own bodies. With both pointers null, a later
// DestroyBody skips the world as well.
void Rigidbody2D::DropWorld() {
    mBody = nullptr;
    mWorld = nullptr;
    mColliders.clear();
    worldIndex = -1;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == mType) return;
    mType = type;
    if (!mBody) return;
    // Changing the type makes Box2D drop the body's contacts. This guard lasts to the end of the
    // function, so trigger contacts that end here are held and do not count as new entries when
    // they begin again.
    PhysicsWorld2D::Rebuild rebuild(*mWorld);
    mBody->SetType(ToBox2D(type));
    ApplyMass();
}

void Rigidbody2D::SetMass(float mass) {
    mMass = std::max(mass, MIN_MASS);
    ApplyMass();
}

// Must run again after whatever makes Box2D recompute mass from the shapes, such as a type change.
// Inertia scales with mass: shapes giving mass 4 and inertia 6 with mMass 2 have scale 0.5 and end
// with inertia 3. Without shape mass the centre is the body's origin and the inertia 0, so torque
// cannot turn the body.
void Rigidbody2D::ApplyMass() {
    if (!mBody || mType != RigidbodyType2D::Dynamic) return;
    // The shapes give the mass distribution (density 1); the body's mass is its own setting.
    mBody->ResetMassData();
    b2MassData md;
    mBody->GetMassData(&md);
    if (md.mass > 0) {
        float scale = mMass / md.mass;
        md.I *= scale;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mMass;
    mBody->SetMassData(&md);
}

void Rigidbody2D::SetGravityScale(float scale) {
    mGravityScale = scale;
    if (mBody) mBody->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    mDrag = std::max(drag, 0.0f);
    if (mBody) mBody->SetLinearDamping(mDrag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    mAngularDrag = std::max(drag, 0.0f);
    if (mBody) mBody->SetAngularDamping(mAngularDrag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    mFreezeRotation = freeze;
    if (mBody) {
        mBody->SetFixedRotation(freeze);
        // SetFixedRotation resets the mass data to what the shapes give, so the configured mass
        // has to be put back.
        ApplyMass();
    }
}

// While a body exists Box2D holds the current value; mVelocity is then only the last one set or
// saved.
Vector2 Rigidbody2D::velocity() const {
    if (!mBody) return mVelocity;
    b2Vec2 v = mBody->GetLinearVelocity();
    float u = mWorld->unitsPerMeter();
    return {v.x * u, v.y * u};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    mVelocity = v;
    if (!mBody) return;
    float m = mWorld->metersPerUnit();
    mBody->SetLinearVelocity(b2Vec2(v.x * m, v.y * m));
}

float Rigidbody2D::angularVelocity() const { return mBody ? mBody->GetAngularVelocity() * DEG : mAngularVelocity; }

void Rigidbody2D::SetAngularVelocity(float degrees) {
    mAngularVelocity = degrees;
    if (mBody) mBody->SetAngularVelocity(degrees / DEG);
}

// Reads the body, not the transform, so an object moved since the last step still reports its old
// place until SyncIn runs.
Vector2 Rigidbody2D::position() const {
    if (!mBody) {
        Vector3 p = transform() ? transform()->position() : Vector3{};
        return {p.x, p.y};
    }
    b2Vec2 p = mBody->GetPosition();
    float u = mWorld->unitsPerMeter();
    return {p.x * u, p.y * u};
}

float Rigidbody2D::rotation() const {
    if (!mBody) return transform() ? transform()->rotation().eulerAngles().z : 0;
    return mBody->GetAngle() * DEG;
}

bool Rigidbody2D::IsAwake() const { return mBody && mBody->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (mBody && mType != RigidbodyType2D::Static) mBody->SetAwake(true);
}

// A Force is summed even without a body and waits for SyncIn, while an Impulse without a dynamic
// body is dropped. At 100 units per metre, an impulse of 400 on mass 2 becomes 4 and adds 2 m/s,
// which is 200 units per second.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        mForce += force;
        return;
    }
    if (!mBody || mType != RigidbodyType2D::Dynamic) return;
    float m = mWorld->metersPerUnit();
    mBody->ApplyLinearImpulseToCenter(b2Vec2(force.x * m, force.y * m), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        mTorque += torque;
        return;
    }
    if (!mBody || mType != RigidbodyType2D::Dynamic) return;
    float m = mWorld->metersPerUnit();
    // Torque is force times length, so the length scale applies twice: 20000 at 100 units per
    // metre becomes 2.
    mBody->ApplyAngularImpulse(torque * m * m, true);
}

void Rigidbody2D::SyncIn() {
    if (!mBody) return;
    Transform* t = transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // Exact comparison is enough because SyncOut stores what the transform reads back. The body is
    // woken after a teleport, as a sleeping one would not react to its new place.
    if (!mPoseKnown || !(p == mSyncedPos) || !(q == mSyncedRot)) {
        float m = mWorld->metersPerUnit();
        float angle = AngleOf(q);
        mBody->SetTransform(b2Vec2(p.x * m, p.y * m), angle);
        if (mType != RigidbodyType2D::Static) mBody->SetAwake(true);
        mPoseKnown = true;
        mSyncedPos = p;
        mSyncedRot = q;
        mSyncedAngle = angle;
        mSyncedBody = {p.x * m, p.y * m};
    }
    // The sums are applied but not cleared here; ClearForces does that. Waking the body lets a
    // force move one that had fallen asleep.
    if (mType == RigidbodyType2D::Dynamic) {
        float m = mWorld->metersPerUnit();
        if (mForce.x != 0 || mForce.y != 0) mBody->ApplyForceToCenter(b2Vec2(mForce.x * m, mForce.y * m), true);
        if (mTorque != 0) mBody->ApplyTorque(mTorque * m * m, true);
    }
}

void Rigidbody2D::SyncOut() {
    if (!mBody || mType == RigidbodyType2D::Static) return;
    float u = mWorld->unitsPerMeter();
    b2Vec2 bp = mBody->GetPosition();
    float angle = mBody->GetAngle();
    // Position and angle are checked apart, so a body that only slid leaves the rotation
    // untouched, and one at rest writes nothing.
    bool moved = bp.x != mSyncedBody.x || bp.y != mSyncedBody.y, turned = angle != mSyncedAngle;
    if (!moved && !turned) return;
    Transform* t = transform();
    // Box2D has no depth, so z is carried over from the last sync.
    if (moved) t->SetPosition({bp.x * u, bp.y * u, mSyncedPos.z});
    if (turned) {
        // A flat rotation is set outright; a tilted one turns about z by the change.
        Quaternion q = mSyncedRot.x == 0 && mSyncedRot.y == 0
                           ? Quaternion::AngleAxis(angle * DEG, {0, 0, 1})
                           : Quaternion::AngleAxis((angle - mSyncedAngle) * DEG, {0, 0, 1}) * mSyncedRot;
        t->SetRotation(q);
    }
    // Read back, so that the next step sees no move where there was none.
    mSyncedPos = t->position();
    mSyncedRot = t->rotation();
    mSyncedAngle = angle;
    mSyncedBody = {bp.x, bp.y};
}

// Adding a collider twice has no effect, so DestroyBody calls LoseFixture once for each.
void Rigidbody2D::Attach(Collider2D* c) {
    if (std::find(mColliders.begin(), mColliders.end(), c) == mColliders.end()) mColliders.push_back(c);
}

void Rigidbody2D::Detach(Collider2D* c) { std::erase(mColliders, c); }

}  // namespace engine
