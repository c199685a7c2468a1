// core: a component that can be enabled and disabled, gets per-frame calls and owns staged
// tasks (coroutines), which stop when it is destroyed or its object is deactivated.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

    // Delayed and repeating calls, kept under a name: `call` runs once after `delay` seconds
    // of game time (Invoke), or first after `delay` and then every `interval` seconds
    // (InvokeRepeating; an interval below one frame repeats once per frame). They run as staged
    // tasks of this component, so they end when it is disabled, deactivated or destroyed; an
    // OnEnable that schedules again therefore never doubles a schedule. An exception that
    // escapes one call is logged and the schedule goes on.
    void Invoke(const std::string& name, std::function<void()> call, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

private:
    friend class Runtime;
    friend class GameObject;
    bool mEnabled = true;
    bool mLive = false;  // OnEnable has run and OnDisable has not
    bool mStarted = false;
    bool mStartQueued = false;
    int32_t mSlot = -1;  // index in the runtime's update list
    struct Scheduled {
        std::string name;
        CoHandle task;
    };
    std::vector<Scheduled> mInvokes;
    void Keep(const std::string& name, CoHandle task);
};

}  // namespace engine
