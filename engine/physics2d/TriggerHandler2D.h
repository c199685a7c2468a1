// physics2d: what a component implements to hear that a collider entered a trigger on its object.
// The world collects the entries during a step and calls the handlers after it, so a handler may
// move, disable or destroy anything.
#pragma once

namespace engine {

class Collider2D;

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    // `other` is the collider of the other object taking part in the entry.
    virtual void OnTriggerEnter2D(Collider2D* other) = 0;
};

}  // namespace engine
