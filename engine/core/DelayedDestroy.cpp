/*
 * Holds objects until their due time on the runtime's clock, then hands them to the plain Destroy.
 * The first delayed request on a runtime adds an AfterUpdate hook that sweeps the list; later
 * requests only append. The hook's capture keeps the list alive, and gSchedule is just a weak
 * pointer for finding it again.
 */
#include "engine/core/DelayedDestroy.h"

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Pending {
    Ref<Object> object;
    double due;
};

// One list per runtime, owned by that runtime's hook, so it goes away with the runtime.
struct Schedule {
    Runtime* runtime = nullptr;
    std::vector<Pending> pending;
};

std::weak_ptr<Schedule> gSchedule;

Schedule& Current() {
    Runtime& runtime = Runtime::Current();
    auto schedule = gSchedule.lock();
    if (schedule && schedule->runtime == &runtime) return *schedule;
    auto fresh = std::make_shared<Schedule>();
    fresh->runtime = &runtime;
    gSchedule = fresh;
    runtime.AddHook(Runtime::Phase::AfterUpdate, [fresh] {
        double now = fresh->runtime->time();
        // Moved out before the walk, so entries still waiting can be pushed back while the loop
        // runs.
        auto due = std::move(fresh->pending);
        fresh->pending.clear();
        for (auto& p : due) {
            if (!p.object) continue;
            if (p.due <= now)
                Destroy(p.object.Get());
            else
                fresh->pending.push_back(std::move(p));
        }
    });
    return *fresh;
}

}  // namespace

void DelayedDestroy::Schedule(Object* object, float seconds) {
    if (IsNull(object)) return;
    if (seconds <= 0) {
        Destroy(object);
        return;
    }
    auto& schedule = Current();
    // With the clock at 10 and a delay of 2.5, due is 12.5; the first sweep at or after that
    // destroys the object.
    schedule.pending.push_back({Ref<Object>(object), schedule.runtime->time() + seconds});
}

size_t DelayedDestroy::PendingCount() {
    auto schedule = gSchedule.lock();
    if (!schedule || !Runtime::HasCurrent() || schedule->runtime != &Runtime::Current()) return 0;
    size_t n = 0;
    for (auto& p : schedule->pending)
        if (p.object) ++n;
    return n;
}

void Destroy(Object* object, float delaySeconds) { DelayedDestroy::Schedule(object, delaySeconds); }

}  // namespace engine
