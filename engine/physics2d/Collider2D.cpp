/*
 * Keeps one Box2D fixture in step with a scene object. Setters and lifecycle calls mostly just
 * mark the collider dirty; the world's step then calls Sync, after the bodies' SyncIn, and Sync
 * compares the wanted body, scale, centre and angle with those of the last Build. A difference
 * destroys the fixture and builds it again, on a rigidbody's body or on a static body the collider
 * owns.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>
#include <numbers>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {
constexpr float DEG_PER_RAD = 180.0f / std::numbers::pi_v<float>;
// Shapes are made again only for changes a player could see, not for rounding in the transforms.
constexpr float SCALE_EPS = 1e-5f;
constexpr float PLACE_EPS = 1e-3f;
constexpr float ANGLE_EPS = 1e-5f;

bool Near(Vector2 a, Vector2 b, float eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// Walks from the object up through its parents, so the nearest enabled rigidbody wins. One that
// has no Box2D body yet is passed over.
Rigidbody2D* BodyFor(GameObject* go) {
    for (GameObject* g = go; g; g = g->ParentObject())
        for (auto* rb : g->GetComponents<Rigidbody2D>())
            if (rb->isActiveAndEnabled() && rb->body()) return rb;
    return nullptr;
}
}  // namespace

Collider2D::~Collider2D() {
    if (mWorld) {
        DestroyFixture(mWorld);
        mWorld->Remove(this);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == mOffset) return;
    mOffset = offset;
    mDirty = true;
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == mIsTrigger) return;
    mIsTrigger = trigger;
    mDirty = true;
}

void Collider2D::SetFriction(float friction) {
    // Friction goes straight to the live fixture, so no rebuild is needed; Build hands the stored
    // value to later fixtures.
    mFriction = friction < 0 ? 0 : friction;
    if (mFixture) mFixture->SetFriction(mFriction);
}

void Collider2D::SetBounciness(float bounciness) {
    mBounciness = bounciness < 0 ? 0 : bounciness;
    if (mFixture) mFixture->SetRestitution(mBounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return mAttached; }

void Collider2D::OnEnable() {
    mWorld = &PhysicsWorld2D::Current();
    mWorld->Add(this);
    mDirty = true;
}

void Collider2D::OnDisable() {
    if (!mWorld) return;
    DestroyFixture(mWorld);
    mWorld->Remove(this);
}

// Harmless after OnDisable: the pointers are null by then, and Remove ignores a worldIndex of -1.
void Collider2D::OnDestroy() { OnDisable(); }

// Only forgets the pointers: Box2D frees a body's fixtures with the body, so destroying the
// fixture here would free it twice.
void Collider2D::LoseFixture() {
    mFixture = nullptr;
    mAttached = nullptr;
    mDirty = true;
}

void Collider2D::DropWorld() {
    mFixture = nullptr;
    mOwnBody = nullptr;
    mAttached = nullptr;
    mWorld = nullptr;
    worldIndex = -1;
}

void Collider2D::DestroyFixture(PhysicsWorld2D* world) {
    if (mOwnBody) {
        world->world().DestroyBody(mOwnBody);  // its one fixture goes with it
    } else if (mFixture) {
        mFixture->GetBody()->DestroyFixture(mFixture);
    }
    mOwnBody = nullptr;
    mFixture = nullptr;
    // The link is cleared before the body is told, and the mass is applied once the fixture has
    // gone.
    if (Rigidbody2D* rb = mAttached) {
        mAttached = nullptr;
        rb->Detach(this);
        rb->ApplyMass();
    }
    mDirty = true;
}

void Collider2D::Sync(PhysicsWorld2D& world) {
    Transform* t = transform();
    if (t->parent() != mBuiltParent) mDirty = true;
    Rigidbody2D* rb = mAttached;
    // The walk up the parents is skipped while nothing could have changed the answer; otherwise
    // the body of the last build is kept.
    if (mDirty || world.reattachPending() || !mFixture) rb = BodyFor(gameObject());

    Vector3 ls = t->lossyScale();
    Vector2 scale{std::fabs(ls.x), std::fabs(ls.y)};
    // The offset keeps the scale's sign while the size does not: offset 10 at scale -2 puts the
    // centre at -20, with a size factor of 2.
    Vector2 center{mOffset.x * ls.x, mOffset.y * ls.y};
    float angle = 0;
    float u = world.unitsPerMeter();
    if (rb && rb->gameObject() != gameObject()) {
        // A shape on a child of the body: placed in the body's frame as the transforms put it now.
        b2Body* body = rb->body();
        Vector3 c = t->TransformPoint({mOffset.x, mOffset.y, 0});
        b2Vec2 bp = body->GetPosition();
        float ba = body->GetAngle();
        float dx = c.x - bp.x * u, dy = c.y - bp.y * u;
        // Turning by minus the body's angle brings the world offset into its frame: 10 units
        // straight above a body turned 90 degrees becomes (10, 0).
        float cs = std::cos(-ba), sn = std::sin(-ba);
        center = {dx * cs - dy * sn, dx * sn + dy * cs};
        angle = t->rotation().eulerAngles().z / DEG_PER_RAD - ba;
    }
    bool same = !mDirty && mFixture && rb == mAttached && Near(scale, mBuiltScale, SCALE_EPS) &&
                Near(center, mBuiltCenter, PLACE_EPS) && std::fabs(angle - mBuiltAngle) <= ANGLE_EPS;
    if (!same) {
        // Must outlive both calls below: trigger contacts that end during a rebuild are held, so a
        // pair still touching reports no second entry.
        PhysicsWorld2D::Rebuild rebuild(world);
        DestroyFixture(&world);
        Build(world, rb, center, angle, scale);
    }
    if (mOwnBody) {
        // A shape of its own follows its object like a body would.
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // Written only when the pose changed, so a resting shape leaves its static body alone.
        if (!(p == mSyncedPos) || !(q == mSyncedRot)) {
            mOwnBody->SetTransform(b2Vec2(p.x / u, p.y / u), q.eulerAngles().z / DEG_PER_RAD);
            mSyncedPos = p;
            mSyncedRot = q;
        }
    }
}

void Collider2D::Build(PhysicsWorld2D& world, Rigidbody2D* rb, Vector2 center, float angle, Vector2 scale) {
    float m = world.metersPerUnit();
    b2Body* body = nullptr;
    if (rb) {
        body = rb->body();
    } else {
        Transform* t = transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x * m, p.y * m);
        def.angle = q.eulerAngles().z / DEG_PER_RAD;
        mOwnBody = world.world().CreateBody(&def);
        mSyncedPos = p;
        mSyncedRot = q;
        body = mOwnBody;
    }
    std::unique_ptr<b2Shape> shape = MakeShape(center, angle, scale, m);
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.density = 1;
    fd.friction = mFriction;
    fd.restitution = mBounciness;
    fd.isSensor = mIsTrigger;
    // The contact listener reads this pointer back to find the collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    mFixture = body->CreateFixture(&fd);
    if (rb) {
        rb->Attach(this);
        rb->ApplyMass();
    }
    mAttached = rb;
    mBuiltParent = transform()->parent();
    mBuiltScale = scale;
    mBuiltCenter = center;
    mBuiltAngle = angle;
    mDirty = false;
}

}  // namespace engine
