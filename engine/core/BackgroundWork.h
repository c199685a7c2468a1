// core: a count of the jobs that worker threads run for the frames (unpacking, loading), so a
// headless run on the manual clock can wait for their progress instead of spinning through
// frames that see none.
#pragma once
#include <chrono>
#include <cstddef>

namespace engine {

class BackgroundWork {
public:
    BackgroundWork() = delete;

    static void Begin();
    static void End();
    // Something the frames may want to see has happened (progress, a result).
    static void Notify();
    static size_t Pending();
    // At once when no job runs; otherwise after the next Notify or End, or `timeout`.
    static void WaitForProgress(std::chrono::milliseconds timeout);
};

}  // namespace engine
