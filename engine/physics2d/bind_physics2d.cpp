// Script bindings of 2D physics under Engine.
#include "engine/lua/Lua.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::lua {

// Adds what scripts need beyond the properties in Rigidbody2D::Describe, such as mass and
// velocity. In the chains, a Doc text belongs to the entry just before it, so a new entry must not
// be put between the two.
void BindPhysics2D(LuaBinder& b) {
    using V = LuaParamNames;
    // The names are the same words that ParseType accepts, so scripts and templates call the types
    // alike.
    b.Enum<RigidbodyType2D>("Engine.RigidbodyType2D", {{"Dynamic", RigidbodyType2D::Dynamic},
                                                       {"Kinematic", RigidbodyType2D::Kinematic},
                                                       {"Static", RigidbodyType2D::Static}});
    b.Enum<ForceMode2D>("Engine.ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});

    b.Class<Physics2D>("Engine.Physics2D")
        .Doc("Settings of the 2D physics world.")
        .StaticProperty("gravity", &Physics2D::gravity, &Physics2D::SetGravity)
        .Doc("Gravity in scene units per second squared.")
        .StaticProperty("unitsPerMeter", &Physics2D::unitsPerMeter, &Physics2D::SetUnitsPerMeter)
        .Doc("Scene units per physics metre, 100 by default; 0 or less raises an error.");

    // bodyType is bound here as an enum value because Describe offers its text form to templates
    // only. Position and rotation have no setter: a script moves the object's transform, and the
    // next SyncIn carries that to the body. totalForce holds only Force-mode additions, so adding
    // (10, 0) and (5, 0) reads (15, 0), while impulses never show. The one-argument AddForce and
    // AddTorque are lambdas because a member pointer loses its default arguments; they use Force
    // mode.
    b.Class<Rigidbody2D>("Engine.Rigidbody2D")
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType)
        .Doc("Dynamic, Kinematic or Static, a RigidbodyType2D value.")
        .ReadOnly("position", &Rigidbody2D::position)
        .Doc("The body's place in the world, in scene units.")
        .ReadOnly("rotation", &Rigidbody2D::rotation)
        .Doc("The body's angle in degrees.")
        .ReadOnly("totalForce", &Rigidbody2D::totalForce)
        .Doc("The force added since the last physics step.")
        .ReadOnly("totalTorque", &Rigidbody2D::totalTorque)
        .Doc("The torque added since the last physics step.")
        .Method("IsAwake", &Rigidbody2D::IsAwake)
        .Doc("True while the body is simulated; false when asleep or not yet in the world.")
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Doc("Wakes a sleeping body so that it moves again; static bodies stay asleep.")
        .Method(
            "AddForce", [](Rigidbody2D& r, Vector2 f) { r.AddForce(f); }, V{"force"})
        .Doc("Pushes the body: a Force acts over the next step, an Impulse changes velocity now.")
        .Method("AddForce", &Rigidbody2D::AddForce, V{"force", "mode"})
        .Method(
            "AddTorque", [](Rigidbody2D& r, float t) { r.AddTorque(t); }, V{"torque"})
        .Doc("Turns the body: a Force acts over the next step, an Impulse changes spin now.")
        .Method("AddTorque", &Rigidbody2D::AddTorque, V{"torque", "mode"});

    // Read-only, as a shape finds its body by itself when the world has shapes attached again
    // before a step.
    b.Class<Collider2D>("Engine.Collider2D")
        .ReadOnly("attachedRigidbody", &Collider2D::attachedRigidbody)
        .Doc("The body the shape belongs to; nil for a shape of its own or before a step.");
}

}  // namespace engine::lua
