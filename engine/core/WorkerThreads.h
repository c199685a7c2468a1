// core: what a pool of worker threads (hashing, unpacking, syncing) may take of the machine: the
// cores the process may run on, and a lower priority than the main thread's, so a burst of
// file work never makes a frame wait for a core.
#pragma once
#include <cstddef>

namespace engine {

class WorkerThreads {
public:
    WorkerThreads() = delete;

    // The cores this process may run on (its affinity mask where the system has one), at least 1.
    static size_t UsableCores();
    // Lowers the calling thread below the main thread (a nice value of its own on Linux and
    // Android, where the value is per thread); elsewhere nothing. Called by a worker as it starts.
    static void MarkBackground();
};

}  // namespace engine
