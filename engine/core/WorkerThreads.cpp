#include "engine/core/WorkerThreads.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// Far enough below the main thread that the scheduler runs a waiting frame first, not so far
// that the work starves on a busy machine.
constexpr int BACKGROUND_NICE = 10;
}  // namespace

size_t WorkerThreads::UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void WorkerThreads::MarkBackground() {
#ifdef __linux__
    // Raising one's own nice value needs no right; a failure leaves the thread as it was.
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    const int now = ::getpriority(PRIO_PROCESS, tid);
    if (now < BACKGROUND_NICE) ::setpriority(PRIO_PROCESS, tid, BACKGROUND_NICE);
#endif
}

}  // namespace engine
