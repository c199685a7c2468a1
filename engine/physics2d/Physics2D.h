// physics2d: 2D physics on Box2D for scene objects: Rigidbody2D (dynamic, kinematic, static),
// CircleCollider2D and BoxCollider2D (offset, size or radius, trigger flag, following the object's
// scale), and trigger entries delivered after each fixed step to the ITriggerHandler2D components
// of both objects. Physics2D reaches the current runtime's world settings.
#pragma once
#include "engine/core/Vector2.h"

namespace engine {

class Physics2D {
public:
    Physics2D() = delete;
    // Scene units per second squared.
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);
    // Scene units per Box2D metre (100 by default: a canvas pixel is a centimetre).
    static float unitsPerMeter();
    static void SetUnitsPerMeter(float units);
};

}  // namespace engine
