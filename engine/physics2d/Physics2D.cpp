/*
 * Forwards each call to the current runtime's world, which is created on first use, so even
 * reading a setting can create it.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

Vector2 Physics2D::gravity() { return PhysicsWorld2D::Current().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { PhysicsWorld2D::Current().SetGravity(gravity); }
float Physics2D::unitsPerMeter() { return PhysicsWorld2D::Current().unitsPerMeter(); }
void Physics2D::SetUnitsPerMeter(float units) { PhysicsWorld2D::Current().SetUnitsPerMeter(units); }

}  // namespace engine
