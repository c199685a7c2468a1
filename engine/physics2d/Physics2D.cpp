/*
 * Forwards the settings to the current runtime's world and registers the component types. No
 * setting is kept here: each access looks the world up anew, and even a read creates it if the
 * runtime has none.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

Vector2 Physics2D::gravity() { return PhysicsWorld2D::Current().gravity(); }
// At 100 units per metre, a gravity of (0, -981) reaches Box2D as (0, -9.81).
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld2D::Current().SetGravity(gravity); }
float Physics2D::unitsPerMeter() { return PhysicsWorld2D::Current().unitsPerMeter(); }
// Throws std::invalid_argument unless units is above 0.
void Physics2D::SetUnitsPerMeter(float units) { PhysicsWorld2D::Current().SetUnitsPerMeter(units); }

void RegisterPhysics2DTypes() {
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D");
    // The base first: the shapes take over its fields.
    TypeRegistry::Register<Collider2D>("Collider2D");
    TypeRegistry::Register<CircleCollider2D>("CircleCollider2D");
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D");
}

}  // namespace engine
