// Script bindings of 2D physics under Engine.
#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::lua {

// Runs after BindCore, since Rigidbody2D and Collider2D extend Behaviour. The two enums come
// first, ahead of the body that uses them.
void BindPhysics2D(LuaBinder& b) {
    using V = std::vector<std::string>;
    // Scripts see only the names listed here, so a value added to the C++ enum needs its own pair
    // before a script can name it.
    b.Enum<RigidbodyType2D>("Engine.RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                                       {"Static", RigidbodyType2D::Static}});
    b.Enum<ForceMode2D>("Engine.ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});

    // Both settings are static: they apply to the physics as a whole and are reached through the
    // class, not through a body.
    b.Class<Physics2D>("Engine.Physics2D")
        .StaticProperty("gravity", &Physics2D::gravity, &Physics2D::SetGravity)
        .StaticProperty("unitsPerMeter", &Physics2D::unitsPerMeter, &Physics2D::SetUnitsPerMeter);

    // position and rotation are read-only on the body; what a script can set here is velocity,
    // angularVelocity, forces and torques. AddForce and AddTorque each have a lambda form without
    // a mode, which leaves that choice to the C++ default, and a direct form that takes a
    // ForceMode2D.
    b.Class<Rigidbody2D>("Engine.Rigidbody2D")
        .Base<Behaviour>()
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::SetFreezeRotation)
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity)
        .ReadOnly("position", &Rigidbody2D::position)
        .ReadOnly("rotation", &Rigidbody2D::rotation)
        .ReadOnly("totalForce", &Rigidbody2D::totalForce)
        .ReadOnly("totalTorque", &Rigidbody2D::totalTorque)
        .Method("IsAwake", &Rigidbody2D::IsAwake)
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("AddForce", [](Rigidbody2D& r, Vector2 f) { r.AddForce(f); }, V{"force"})
        .Method("AddForce", &Rigidbody2D::AddForce, V{"force", "mode"})
        .Method("AddTorque", [](Rigidbody2D& r, float t) { r.AddTorque(t); }, V{"torque"})
        .Method("AddTorque", &Rigidbody2D::AddTorque, V{"torque", "mode"});

    // Base of both shapes below, so it must be bound before them. Members common to all colliders
    // belong here; each shape adds only its own dimensions.
    b.Class<Collider2D>("Engine.Collider2D")
        .Base<Behaviour>()
        .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
        .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
        .Property("friction", &Collider2D::friction, &Collider2D::SetFriction)
        .Property("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness)
        .ReadOnly("attachedRigidbody", &Collider2D::attachedRigidbody);
    // Adds only the radius; offset, isTrigger, friction and bounciness come from Collider2D.
    b.Class<CircleCollider2D>("Engine.CircleCollider2D")
        .Base<Collider2D>()
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
    // Adds only the size, in the same way as the circle adds its radius.
    b.Class<BoxCollider2D>("Engine.BoxCollider2D")
        .Base<Collider2D>()
        .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

}  // namespace engine::lua
