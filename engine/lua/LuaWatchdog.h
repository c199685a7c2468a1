// lua: the last resort against a script call that never returns. A call the time-limit hook
// cannot reach (a loop the JIT compiled, or a host function that blocks) is seen from a thread
// of its own: past its time limit and a grace, a clear line is logged and the process ends
// with the watchdog's exit status rather than hang without a word.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine::lua {

class LuaWatchdog {
public:
    // One watched state: when its outermost call began (0: none running) and how long a call may
    // run before the process is ended, both in steady-clock nanoseconds.
    struct Watch {
        std::atomic<int64_t> startedNs{0};
        std::atomic<int64_t> allowedNs{0};
        std::atomic<double> limitSeconds{0};
    };

    // Starts watching, ending a stuck process with `exitStatus`. Off until asked (tests and
    // tools that embed a state keep their own ways).
    static void Enable(int exitStatus);
    // Called as a watched call begins: the watching thread is made then, not when the watchdog
    // is enabled, so the start of the process does not wait for it and a run that never calls
    // a script never makes it.
    static void Arm() {
        if (sUnarmed.load(std::memory_order_relaxed)) StartThread();
    }
    static bool enabled();
    static std::shared_ptr<Watch> Add();
    static void Remove(const std::shared_ptr<Watch>& watch);
    static int64_t NowNs();

private:
    static void StartThread();
    static inline std::atomic<bool> sUnarmed{false};  // enabled, its thread not made yet
};

}  // namespace engine::lua
