// update: the worker-thread service. Events are queued under the manager's lock and handled one
// at a time by one worker thread, which reports to the stored callback on that thread:
//   "ExtractFile"   [archive path relative to the packaged files, destination folder]
//   "ExtrectStream" [std::shared_ptr<std::istream> of an archive, destination folder]
// unpack an archive, reporting NotiData("ExtractUpdate", float progress) per entry and then
// NotiData("ExtractFinish", empty), or NotiData("ExtractFailed", error text) when it cannot.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "host/core/Manager.h"
#include "host/core/NotiData.h"
#include "host/update/ThreadEvent.h"

namespace lumen {

class ThreadManager : public Manager {
public:
    // The archive could not be opened or unpacked; the parameter is the reason (text).
    static inline const std::string EXTRACT_FAILED = "ExtractFailed";
    using Callback = std::function<void(const NotiData&)>;

    ~ThreadManager() override;

    // Keeps `func` as the manager's one callback (the latest given) and queues the event.
    void AddEvent(ThreadEvent ev, Callback func);
    // The same, but `func` runs on the main thread, at the manager's next frame, with the
    // reports in their order (progress reports that pile up between two frames are merged into
    // the latest): for script functions, which must not run on the worker.
    void AddMainThreadEvent(ThreadEvent ev, Callback func);
    // Reports waiting for the main thread.
    size_t PostedCount() const;
    // Events waiting for the worker (tests, diagnostics).
    size_t PendingCount() const;
    // The manager is going away: the worker ends its event at the next progress report.
    bool stopping() const { return mStopping; }

protected:
    // The worker starts once the manager runs and has an event: most starts unpack nothing, and
    // a thread made for nothing was a share of the start.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Run();
    void Handle(const ThreadEvent& ev);
    void Extract(std::istream& archive, const std::string& destination);
    void Report(const NotiData& data);
    void StopWorker();
    void StartWorkerLocked();

    mutable std::mutex mLock;
    std::condition_variable mWake;
    std::deque<ThreadEvent> mEvents;
    Callback mCallback;
    // The main thread's side of AddMainThreadEvent: its callback (touched on the main thread
    // only, so a script function is never released on the worker) and the reports posted to it.
    Callback mMainCallback;
    mutable std::mutex mPostLock;
    std::deque<NotiData> mPosted;
    std::thread mWorker;    // made under mLock
    bool mStarted = false;  // Start has run (under mLock)
    std::atomic<bool> mStopping{false};
};

}  // namespace lumen
