// Script bindings of 2D physics under Engine.
#include "engine/lua/Lua.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::lua {

void BindPhysics2D(LuaBinder& b) {
    using V = LuaParamNames;
    b.Enum<RigidbodyType2D>("Engine.RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                                       {"Static", RigidbodyType2D::Static}});
    b.Enum<ForceMode2D>("Engine.ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});

    b.Class<Physics2D>("Engine.Physics2D").Doc("Settings of the 2D physics world.")
        .StaticProperty("gravity", &Physics2D::gravity, &Physics2D::SetGravity)
        .Doc("Gravity in scene units per second squared.")
        .StaticProperty("unitsPerMeter", &Physics2D::unitsPerMeter, &Physics2D::SetUnitsPerMeter)
        .Doc("Scene units per physics metre, 100 by default; 0 or less raises an error.");

    b.Class<Rigidbody2D>("Engine.Rigidbody2D").Doc("A body of the 2D physics world that moves its scene object.")
        .Base<Behaviour>()
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Doc("Dynamic, Kinematic or Static, a RigidbodyType2D value.")
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass)
        .Doc("The body's mass; values below 0.0001 become 0.0001.")
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale)
        .Doc("How strongly gravity pulls the body; 0 switches gravity off for it.")
        .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag)
        .Doc("Damping that slows the movement of the body; 0 or more.")
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag)
        .Doc("Damping that slows the spin of the body; 0 or more.")
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::SetFreezeRotation)
        .Doc("True keeps the body from rotating.")
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity)
        .Doc("The body's velocity in scene units per second.")
        .Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity)
        .Doc("The body's spin in degrees per second, counter-clockwise.")
        .ReadOnly("position", &Rigidbody2D::position).Doc("The body's place in the world, in scene units.")
        .ReadOnly("rotation", &Rigidbody2D::rotation).Doc("The body's angle in degrees.")
        .ReadOnly("totalForce", &Rigidbody2D::totalForce).Doc("The force added since the last physics step.")
        .ReadOnly("totalTorque", &Rigidbody2D::totalTorque).Doc("The torque added since the last physics step.")
        .Method("IsAwake", &Rigidbody2D::IsAwake)
        .Doc("True while the body is simulated; false when asleep or not yet in the world.")
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Doc("Wakes a sleeping body so that it moves again; static bodies stay asleep.")
        .Method("AddForce", [](Rigidbody2D& r, Vector2 f) { r.AddForce(f); }, V{"force"})
        .Doc("Pushes the body: a Force acts over the next step, an Impulse changes velocity now.")
        .Method("AddForce", &Rigidbody2D::AddForce, V{"force", "mode"})
        .Method("AddTorque", [](Rigidbody2D& r, float t) { r.AddTorque(t); }, V{"torque"})
        .Doc("Turns the body: a Force acts over the next step, an Impulse changes spin now.")
        .Method("AddTorque", &Rigidbody2D::AddTorque, V{"torque", "mode"});

    b.Class<Collider2D>("Engine.Collider2D").Doc("The shape of a scene object in the 2D physics world.")
        .Base<Behaviour>()
        .Property("offset", &Collider2D::offset, &Collider2D::SetOffset)
        .Doc("The shape's centre relative to the object's origin, in the object's units.")
        .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger)
        .Doc("True makes the shape report entries and let bodies pass through.")
        .Property("friction", &Collider2D::friction, &Collider2D::SetFriction)
        .Doc("Surface friction, 0 or more (0.4 by default).")
        .Property("bounciness", &Collider2D::bounciness, &Collider2D::SetBounciness)
        .Doc("How much speed a bounce keeps, 0 (none) or more.")
        .ReadOnly("attachedRigidbody", &Collider2D::attachedRigidbody)
        .Doc("The body the shape belongs to; nil for a shape of its own or before a step.");
    b.Class<CircleCollider2D>("Engine.CircleCollider2D")
        .Doc("A circle shape; its radius grows with the object's larger x or y scale.")
        .Base<Collider2D>()
        .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius)
        .Doc("The circle's radius in the object's units, 0 or more.");
    b.Class<BoxCollider2D>("Engine.BoxCollider2D").Doc("A rectangle shape that follows the object's scale.")
        .Base<Collider2D>()
        .Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize)
        .Doc("The rectangle's width and height in the object's units, 0 or more.");
}

}  // namespace engine::lua
