// update: the worker-thread service. Jobs (WorkerJob) are queued under the manager's lock and
// run one at a time by one worker thread; each reports to the callback it was queued with:
//   ExtractPackagedArchive, ExtractArchiveStream: NotiData("ExtractUpdate", float progress) per
//   entry, then NotiData("ExtractFinish", empty), or NotiData("ExtractFailed", error text) when
//   the archive cannot be unpacked (the packaged archive may also flush after its end:
//   ExtractFinish, then ExtractFlushed or ExtractFailed).
// Scripts queue the same jobs as ThreadEvents by key:
//   "ExtractFile"   [archive path relative to the packaged files, destination folder]
//   "ExtrectStream" [std::shared_ptr<std::istream> of an archive, destination folder]
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "host/core/Manager.h"
#include "host/core/NotiData.h"
#include "host/update/ThreadEvent.h"
#include "host/update/WorkerJob.h"

namespace lumen {

class ThreadManager : public Manager {
public:
    // The archive could not be opened or unpacked; the parameter is the reason (text).
    static inline const std::string EXTRACT_FAILED = "ExtractFailed";
    // The unpacked files are on disk (a job that flushes after its end, ExtractPackagedArchive).
    static inline const std::string EXTRACT_FLUSHED = "ExtractFlushed";
    using Callback = std::function<void(const NotiData&)>;

    ~ThreadManager() override;

    // Queues the job; its reports go to `func`, on the worker thread.
    void AddJob(WorkerJob job, Callback func);
    // The same for a job named by its key (JobOf).
    void AddEvent(const ThreadEvent& ev, Callback func);
    // The same, but `func` runs on the main thread, at the manager's next frame, with the
    // reports in their order (progress reports that pile up between two frames are merged into
    // the latest): for script functions, which must not run on the worker.
    void AddMainThreadEvent(const ThreadEvent& ev, Callback func);
    // The job an event names; an unknown key or parameters of the wrong kind give a
    // RefusedEvent, which the worker reports in its turn.
    static WorkerJob JobOf(const ThreadEvent& ev);
    // Reports waiting for the main thread.
    size_t PostedCount() const;
    // Jobs waiting for the worker (tests, diagnostics).
    size_t PendingCount() const;
    // The manager is going away: the worker ends its job at the next progress report.
    bool stopping() const { return mStopping; }

protected:
    // The worker starts once the manager runs and has a job: most starts unpack nothing, and
    // a thread made for nothing was a share of the start.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Queued {
        WorkerJob job;
        Callback callback;
        std::function<void()> ended;  // after the job's last report, on the worker
    };
    // A report for a main-thread callback; no data: its job has ended and the callback goes.
    struct Posted {
        uint64_t job;
        std::optional<NotiData> data;
    };

    void Queue(Queued queued);
    void Run();
    void Handle(const Queued& queued);
    using Unzip = std::function<void(const std::function<void(float)>& progress, std::vector<std::string>& written)>;
    void Extract(const std::string& destination, const Callback& callback, const Unzip& unzip,
                 bool flushAfterFinish = false);
    void Report(const Callback& callback, const NotiData& data);
    void StopWorker();
    void StartWorkerLocked();

    mutable std::mutex mLock;
    std::condition_variable mWake;
    std::deque<Queued> mJobs;
    // The main thread's side of AddMainThreadEvent: the callbacks by job (touched on the main
    // thread only, so a script function is never released on the worker) and the reports
    // posted to them.
    std::unordered_map<uint64_t, Callback> mMainCallbacks;
    uint64_t mNextMainJob = 1;
    mutable std::mutex mPostLock;
    std::deque<Posted> mPosted;
    std::thread mWorker;    // made under mLock
    bool mStarted = false;  // Start has run (under mLock)
    std::atomic<bool> mStopping{false};
};

}  // namespace lumen
