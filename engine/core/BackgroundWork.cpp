/*
 * Keeps one process-wide job count and a change counter behind a single lock. Begin, End and
 * Notify all move the counter and wake the waiters; WaitForProgress sleeps until it differs from
 * the value it saw.
 */
#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex lock;
    std::condition_variable changed;
    size_t pending = 0;
    uint64_t generation = 0;
};

State& Shared() {
    static State s;
    return s;
}

void Bump(int delta) {
    State& s = Shared();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (delta > 0) ++s.pending;
        // An End without a Begin leaves the count at 0 instead of wrapping the unsigned value.
        if (delta < 0 && s.pending > 0) --s.pending;
        ++s.generation;
    }
    s.changed.notify_all();
}

}  // namespace

void BackgroundWork::Begin() { Bump(1); }
void BackgroundWork::End() { Bump(-1); }
void BackgroundWork::Notify() { Bump(0); }

size_t BackgroundWork::Pending() {
    State& s = Shared();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.pending;
}

void BackgroundWork::WaitForProgress(std::chrono::milliseconds timeout) {
    State& s = Shared();
    std::unique_lock<std::mutex> guard(s.lock);
    if (s.pending == 0) return;
    // Read under the lock that wait_for releases, so no change can slip in between; a spurious
    // wakeup finds the same number and sleeps on.
    uint64_t seen = s.generation;
    s.changed.wait_for(guard, timeout, [&] { return s.generation != seen || s.pending == 0; });
}

}  // namespace engine
