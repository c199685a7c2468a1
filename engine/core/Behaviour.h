// core: a component that can be enabled and disabled, gets per-frame calls and owns staged
// tasks (coroutines), which stop when it is destroyed or its object is deactivated.
#pragma once
#include <cstdint>

#include "engine/core/Co.h"
#include "engine/core/Component.h"

namespace engine {

struct CoHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the task at once, inside this call, up to its first wait.
    CoHandle StartCoroutine(Co task);
    void StopCoroutine(CoHandle handle);
    void StopAllCoroutines();

private:
    friend class Runtime;
    friend class GameObject;
    bool mEnabled = true;
    bool mLive = false;       // OnEnable has run and OnDisable has not
    bool mStarted = false;
    bool mStartQueued = false;
    int32_t mSlot = -1;       // index in the runtime's update list
};

}  // namespace engine
