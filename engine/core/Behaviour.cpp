/*
 * Turns enabling and disabling into lifecycle calls, and runs a component's coroutines and named
 * timed calls on the current runtime's scheduler. Invoke and InvokeRepeating wrap the callback in
 * a ScheduledCalls coroutine, start it through StartCoroutine and record its name and handle with
 * Keep. Cancelling and querying then work from that record and pass the task ids to the scheduler.
 * The destructor, CancelInvoke and IsInvoking first check that a runtime exists, since the
 * scheduler belongs to it.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneChanges.h"
#include "engine/core/Time.h"

namespace engine {

Behaviour::~Behaviour() {
    if (Runtime::HasCurrent()) {
        Runtime::Current().scheduler().StopAll(this);
        Runtime::Current().Unregister(this);
    }
}

void Behaviour::SetEnabled(bool value) {
    if (mEnabled == value) return;
    mEnabled = value;
    SceneChanges::Note();
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroyed()) return;
    if (value) {
        if (!mAwoken) {
            mAwoken = true;
            SafeStep(this, "Awake", [&] { Awake(); });
        }
        // Awake may have called SetEnabled itself. Switching off leaves mEnabled false, and
        // switching off and on again has already run OnEnable; either way this block must be
        // skipped.
        if (!mLive && mEnabled) {
            mLive = true;
            SafeStep(this, "OnEnable", [&] { OnEnable(); });
            if (!mStarted) Runtime::Current().QueueStart(this);
        }
    } else if (mLive) {
        mLive = false;
        // Deactivation and destruction stop every task; a plain disable stops the schedules.
        CancelInvoke();
        SafeStep(this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Behaviour::isActiveAndEnabled() const { return mEnabled && gameObject() && gameObject()->activeInHierarchy(); }

CoHandle Behaviour::StartCoroutine(Co task) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (gameObject() ? gameObject()->name() : std::string()) + "' is inactive!");
        return {};
    }
    return {Runtime::Current().scheduler().Start(this, std::move(task))};
}

void Behaviour::StopCoroutine(CoHandle handle) {
    if (handle) Runtime::Current().scheduler().Stop(handle.id);
}

void Behaviour::StopAllCoroutines() { Runtime::Current().scheduler().StopAll(this); }

namespace {

void RunScheduled(const std::string& name, const std::function<void()>& call) {
    try {
        // Catching here, inside the coroutine, keeps a std::exception from one call from ending
        // the loop in ScheduledCalls.
        call();
    } catch (const std::exception& e) {
        Debug::LogError("Invoke '" + name + "': " + e.what());
    }
}

// Parameters by value: the coroutine frame keeps its own copies. The call times are kept on
// a fixed grid (delay, delay + interval, ...) so waking late in one frame does not push every
// later call back; a schedule that falls more than an interval behind starts again from now.
Co ScheduledCalls(std::string name, std::function<void()> call, float delay, float interval, bool repeat) {
    double next = Time::time() + std::max(0.0f, delay);
    co_await Wait::Seconds(next - Time::time());
    RunScheduled(name, call);
    while (repeat) {
        double now = Time::time();
        next += std::max(0.0f, interval);
        // With interval 1 and a call due at 5, waking at 5.3 moves next to 6 and waits 0.7 s.
        // Waking at 7.5 gives 6 < 6.5, so next becomes 7.5: one call follows without delay and the
        // missed ones are dropped instead of running in a burst.
        if (next < now - interval) next = now;
        co_await Wait::Seconds(std::max(0.0, next - now));
        RunScheduled(name, call);
    }
}

}  // namespace

void Behaviour::Keep(const std::string& name, CoHandle task) {
    if (!task) return;
    // Finished one-shot calls and schedules a deactivation stopped leave entries behind.
    auto& sched = Runtime::Current().scheduler();
    std::erase_if(mInvokes, [&](const Scheduled& s) { return !sched.IsRunning(s.task.id); });
    // Names need not be unique: scheduling one name twice keeps both entries, and
    // CancelInvoke(name) stops both.
    mInvokes.push_back({name, task});
}

void Behaviour::Invoke(const std::string& name, std::function<void()> call, float delay) {
    // Stricter than StartCoroutine, which accepts a disabled component as long as its object is
    // active.
    if (!call || !isActiveAndEnabled() || IsDestroyed()) return;
    CoHandle h = StartCoroutine(ScheduledCalls(name, std::move(call), delay, 0, false));
    Keep(name, h);
}

void Behaviour::InvokeRepeating(const std::string& name, std::function<void()> call, float delay, float interval) {
    if (!call || !isActiveAndEnabled() || IsDestroyed()) return;
    CoHandle h = StartCoroutine(ScheduledCalls(name, std::move(call), delay, interval, true));
    Keep(name, h);
}

void Behaviour::CancelInvoke() {
    // The list is moved out first, so mInvokes is already empty while the tasks are being stopped.
    auto invokes = std::move(mInvokes);
    mInvokes.clear();
    if (!Runtime::HasCurrent()) return;
    for (const auto& s : invokes) Runtime::Current().scheduler().Stop(s.task.id);
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (!Runtime::HasCurrent()) return;
    auto& sched = Runtime::Current().scheduler();
    std::erase_if(mInvokes, [&](const Scheduled& s) {
        if (s.name != name) return false;
        sched.Stop(s.task.id);
        return true;
    });
}

bool Behaviour::IsInvoking() const {
    if (!Runtime::HasCurrent()) return false;
    const auto& sched = Runtime::Current().scheduler();
    // An entry can outlast its task until the next Keep, so being listed is not enough and the
    // scheduler decides.
    return std::any_of(mInvokes.begin(), mInvokes.end(), [&](const Scheduled& s) { return sched.IsRunning(s.task.id); });
}

bool Behaviour::IsInvoking(const std::string& name) const {
    if (!Runtime::HasCurrent()) return false;
    const auto& sched = Runtime::Current().scheduler();
    return std::any_of(mInvokes.begin(), mInvokes.end(),
                       [&](const Scheduled& s) { return s.name == name && sched.IsRunning(s.task.id); });
}

}  // namespace engine
