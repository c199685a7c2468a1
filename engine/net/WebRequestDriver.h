// net: the one libcurl multi handle behind every web request, and the network thread that drives
// it. Transfers move on as the network allows, whether frames run or not (a body streams to its
// file between frames); the current runtime's frame hook then takes the ended ones, once a frame,
// on the main thread (programs without a frame loop pump themselves). file:// reads are done
// within the pump itself, on a second multi handle of the main thread's. The thread sleeps in the
// transport's poll while nothing arrives: it never spins.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine::net {

class WebRequest;
struct Transfer;
class TransferQueue;

class WebRequestDriver {
public:
    static WebRequestDriver& Instance();
    ~WebRequestDriver();
    WebRequestDriver(const WebRequestDriver&) = delete;
    WebRequestDriver& operator=(const WebRequestDriver&) = delete;

    // Ends, on the main thread, every request whose transfer has ended (the stall guard's too),
    // after reading what local files are asked for and waiting (briefly) for one round of the
    // network thread begun after the call, so that each pump sees every transfer moved on.
    void Pump();
    // Waits up to maxWaitMs for a transfer to end, then pumps. Answers at once when nothing runs.
    void Poll(int maxWaitMs);
    // Only the wait of Poll: the requests end at the next pump.
    void Wait(int maxWaitMs);
    // Requests sent and not yet ended on the main thread.
    size_t ActiveCount() const { return mActive.size(); }
    // Closes the kept-alive connections of finished transfers (when none is running), e.g. before
    // the server they lead to goes away.
    void CloseIdleConnections();
    // Called by the hook's guard when a runtime drops its hooks.
    void ForgetRuntime(const void* runtime);

private:
    friend class WebRequest;
    struct Command;
    WebRequestDriver();
    void Add(WebRequest* request);
    void Remove(WebRequest* request);
    void EnsureFrameHook();
    void EnsureThread();
    // Hands a command to the network thread and wakes it. Call with mLock held.
    void Post(Command command);

    // The network thread and what only it touches.
    void Run();
    void Execute(std::vector<Command>& commands);
    void Collect();
    void ApplyStallGuard();
    void End(const std::shared_ptr<Transfer>& transfer, int curlCode);
    // Hands a transfer to the multi handle, or to its queue's waiting line when the queue is full.
    void Begin(const std::shared_ptr<Transfer>& transfer);
    // A transfer of `queue` left the multi handle: the next waiting one starts.
    void Release(TransferQueue& queue);
    std::unordered_map<void*, std::shared_ptr<Transfer>> mRunning;  // easy handle -> transfer

    // Main thread only.
    std::unordered_map<Transfer*, WebRequest*> mActive;
    // file:// transfers, read within the pump on the main thread.
    void PumpLocal();
    void EndLocal(const std::shared_ptr<Transfer>& transfer, int curlCode);
    // Gives an ended transfer's results to its request, unless the request gave it up.
    void Hand(Transfer& transfer);
    std::unordered_map<void*, std::shared_ptr<Transfer>> mLocalRunning;  // by the transfer itself
    // Runtimes that carry our hook; a guard captured by the hook takes its runtime off the set
    // when that runtime throws its hooks away.
    std::set<const void*> mHookedRuntimes;
    bool mPumping = false;

    // Shared between the two threads, under mLock.
    std::mutex mLock;
    std::condition_variable mEnded;  // a transfer ended, or a reset was carried out
    void* mMulti = nullptr;          // CURLM*; replaced only by the network thread, under mLock
    std::vector<Command> mCommands;
    std::vector<std::shared_ptr<Transfer>> mDone;
    unsigned mResets = 0;  // resets carried out
    // The network thread's rounds (commands, transfers moved on, ends collected): begun and
    // finished. A pump waits for one round begun after it, so that every frame sees every
    // transfer moved on at least once, as the network allows, however fast frames run.
    uint64_t mRoundsBegun = 0;
    uint64_t mRoundsDone = 0;
    bool mStop = false;
    std::thread mThread;
};

}  // namespace engine::net
