// native: messages from the native side to a named scene object. Posting only queues (from any
// thread); the queue is drained once a frame on the main thread, in the input phase, so a
// message never arrives inside the call that caused it. Each message goes to the first active
// object of that name that has a NativeReceiver taking its method; one with no taker is logged
// and dropped.
#pragma once
#include <cstddef>
#include <string>

namespace engine::native {

class NativeMessages {
public:
    // Messages waiting beyond this many are refused with a warning, so a chatty native side
    // cannot grow the queue without end.
    static constexpr size_t MAX_PENDING = 1024;

    // Delivered at the first drain at least `delaySeconds` of unscaled time after the drain
    // that first sees it. Answers false when the queue is full.
    static bool Post(const std::string& object, const std::string& method, const std::string& message,
                     double delaySeconds = 0);
    // Delivers what is due now; messages posted meanwhile wait for the next drain.
    static void Drain();
    static size_t PendingCount();
    // Adds the drain to the current runtime's input phase, once per runtime. Post calls it; call
    // it on the main thread before posting from another thread.
    static void EnsureInstalled();
    // Forgets every waiting message (tests, a new run).
    static void Clear();
};

}  // namespace engine::native
