// net: a limit shared by a group of requests: at most `limit` of them run at once, the others
// wait in the order they were sent and start on the network thread the moment one of the group
// ends, without waiting for a frame. A waiting request's stall guard starts when it starts.
#pragma once
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>

namespace engine::net {

struct Transfer;

class TransferQueue {
public:
    explicit TransferQueue(int limit) : mLimit(std::max(1, limit)) {}
    int limit() const { return mLimit.load(); }
    // Takes effect as transfers of the group end.
    void SetLimit(int limit) { mLimit = std::max(1, limit); }

private:
    friend class WebRequestDriver;
    std::atomic<int> mLimit;
    // The network thread's.
    int mRunning = 0;
    std::deque<std::shared_ptr<Transfer>> mWaiting;
};

}  // namespace engine::net
