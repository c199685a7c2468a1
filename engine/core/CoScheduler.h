// core: keeps the started staged tasks and resumes them at the frame phase they wait for.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "engine/core/Co.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

struct CoTask {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    Behaviour* ownerPtr = nullptr;  // for stopping by owner while the owner is being destroyed
    Co::Handle root;
    Co::Handle resumePoint;  // the innermost task frame, suspended on a wait
    WaitKind wait = WaitKind::None;
    double until = 0;
    int armedFrame = 0;
    int64_t armedFixedStep = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

class CoScheduler {
public:
    CoScheduler() = default;
    ~CoScheduler();
    CoScheduler(const CoScheduler&) = delete;
    CoScheduler& operator=(const CoScheduler&) = delete;

    uint64_t Start(Behaviour* owner, Co task);
    void Stop(uint64_t id);
    void StopAll(const Behaviour* owner);
    void StopEverything();
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    // Phases of the frame loop.
    void ResumeFrameWaits();  // next frame, seconds, until
    void ResumeFixedStep();
    void ResumeEndOfFrame();

    // Called by the awaiters.
    void Park(CoTask* task, Co::Handle at, const WaitAwaiter& wait);

private:
    void Resume(CoTask* task);
    void Finish(CoTask* task);
    template <class Pred>
    void ResumeWhere(Pred ready);
    void Sweep();

    std::list<std::unique_ptr<CoTask>> mTasks;
    uint64_t mNextId = 1;
};

}  // namespace engine
