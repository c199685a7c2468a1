/*
 * Owns the started coroutines and takes each through resuming, parking and finishing. Start runs a
 * task up to its first wait, Park records what it waits for, and the frame phases resume the tasks
 * whose condition holds. Finish destroys the coroutine but leaves its entry in the list for Sweep,
 * so the pointers a pass has collected stay valid.
 */
#include "engine/core/CoScheduler.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {

CoScheduler::~CoScheduler() { StopEverything(); }

uint64_t CoScheduler::Start(Behaviour* owner, Co co) {
    // Ids count from 1, so 0 can stand for "nothing started".
    if (!co.valid()) return 0;
    auto task = std::make_unique<CoTask>();
    task->id = mNextId++;
    task->owner = owner;
    task->ownerPtr = owner;
    task->root = co.Release();
    // Must be set before the first resume, because the first wait looks up its task here.
    task->root.promise().task = task.get();
    task->resumePoint = task->root;
    CoTask* raw = task.get();
    uint64_t id = raw->id;
    mTasks.push_back(std::move(task));
    Resume(raw);
    return id;
}

void CoScheduler::Resume(CoTask* task) {
    // While this is set, Stop and StopAll only leave a request, since a coroutine must not be
    // destroyed while it executes.
    task->running = true;
    task->wait = WaitKind::None;
    task->predicate = nullptr;
    task->resumePoint.resume();
    task->running = false;
    // The root is tested, not the resume point: a nested task that ends passes control on to its
    // parent within the same resume.
    if (task->root.done()) {
        if (auto error = task->root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in staged task: ") + e.what());
            } catch (...) {
                Debug::LogError("Exception in staged task");
            }
        }
        Finish(task);
    } else if (task->stopRequested) {
        // A stop requested during the run takes effect now that the task is suspended.
        Finish(task);
    }
}

void CoScheduler::Finish(CoTask* task) {
    if (task->finished) return;
    // Set before the destroy, so a destructor in the frame that stops this task again finds
    // nothing to do. Destroying the root also destroys the nested tasks, whose Co objects live in
    // their parents' frames.
    task->finished = true;
    if (task->root) task->root.destroy();
    task->root = nullptr;
    task->resumePoint = nullptr;
    task->predicate = nullptr;
}

void CoScheduler::Park(CoTask* task, Co::Handle at, const WaitAwaiter& wait) {
    Runtime& rt = Runtime::Current();
    task->resumePoint = at;
    task->wait = wait.kind;
    task->armedFrame = rt.frameCount();
    task->armedFixedStep = rt.fixedStepCount();
    // Seconds are checked against the frame clock, so they are armed on it even in a fixed step.
    task->until = rt.frameTime() + wait.seconds;
    task->predicate = wait.predicate;
    // A wait for the end of the frame armed during that phase means the next frame's end.
    if (wait.kind == WaitKind::EndOfFrame && !rt.inEndOfFramePhase()) task->armedFrame -= 1;
}

void CoScheduler::Stop(uint64_t id) {
    for (auto& t : mTasks)
        if (t->id == id && !t->finished) {
            if (t->running)
                t->stopRequested = true;
            else
                Finish(t.get());
        }
}

void CoScheduler::StopAll(const Behaviour* owner) {
    for (auto& t : mTasks)
        if (t->ownerPtr == owner && !t->finished) {
            if (t->running)
                t->stopRequested = true;
            else
                Finish(t.get());
        }
}

void CoScheduler::StopEverything() {
    for (auto& t : mTasks) Finish(t.get());
    mTasks.clear();
}

bool CoScheduler::IsRunning(uint64_t id) const {
    for (auto& t : mTasks)
        if (t->id == id) return !t->finished;
    // An id whose entry was already swept counts as not running.
    return false;
}

size_t CoScheduler::Count() const {
    size_t n = 0;
    for (auto& t : mTasks) n += t->finished ? 0 : 1;
    return n;
}

template <class Pred>
void CoScheduler::ResumeWhere(Pred ready) {
    // Tasks started while resuming wait for the next pass.
    std::vector<CoTask*> snapshot;
    for (auto& t : mTasks) snapshot.push_back(t.get());
    for (CoTask* t : snapshot) {
        // An earlier task in this pass may have finished this one, and a task that is itself
        // driving the pass must not be resumed again.
        if (t->finished || t->running || t->wait == WaitKind::None) continue;
        bool go = false;
        try {
            go = ready(*t);
        } catch (const std::exception& e) {
            // The suspended coroutine cannot catch an error from its condition, so the task ends
            // and the pass goes on with the others.
            Debug::LogError(std::string("Exception in staged task wait: ") + e.what());
            Finish(t);
            continue;
        } catch (...) {
            Debug::LogError("Exception in staged task wait");
            Finish(t);
            continue;
        }
        if (go && !t->finished) Resume(t);
    }
    Sweep();
}

void CoScheduler::ResumeFrameWaits() {
    Runtime& rt = Runtime::Current();
    int frame = rt.frameCount();
    double now = rt.frameTime();
    ResumeWhere([&](CoTask& t) {
        // Not in the frame that armed it: zero seconds or a condition that already holds still
        // costs one frame.
        if (frame <= t.armedFrame) return false;
        switch (t.wait) {
            case WaitKind::NextFrame: return true;
            // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
            // must still satisfy a wait of 1 second.
            case WaitKind::Seconds: return now + 1e-9 >= t.until;
            case WaitKind::Until: return t.predicate ? t.predicate() : true;
            default: return false;
        }
    });
}

void CoScheduler::ResumeFixedStep() {
    int64_t step = Runtime::Current().fixedStepCount();
    // Needs a later step than the arming one, so a task that waits again inside a fixed step is
    // not resumed twice in it.
    ResumeWhere([&](CoTask& t) { return t.wait == WaitKind::FixedStep && step > t.armedFixedStep; });
}

void CoScheduler::ResumeEndOfFrame() {
    int frame = Runtime::Current().frameCount();
    ResumeWhere([&](CoTask& t) { return t.wait == WaitKind::EndOfFrame && frame > t.armedFrame; });
}

void CoScheduler::Sweep() {
    for (auto it = mTasks.begin(); it != mTasks.end();)
        it = (*it)->finished && !(*it)->running ? mTasks.erase(it) : std::next(it);
}

}  // namespace engine
