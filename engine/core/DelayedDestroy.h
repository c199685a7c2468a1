// core: destruction after a delay in scaled game time. When the delay has passed the object is
// destroyed like Destroy does it: at the end of that frame.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class DelayedDestroy {
public:
    DelayedDestroy() = delete;
    // Schedules `object` (a scene object or a component) on the current runtime; a delay of 0
    // or less destroys it at the end of this frame.
    static void Schedule(Object* object, float seconds);
    // Objects still waiting on the current runtime.
    static size_t PendingCount();
};

// The same as DelayedDestroy::Schedule.
void Destroy(Object* object, float delaySeconds);

}  // namespace engine
