#include "host/update/ThreadManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/WorkerThreads.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/update/Zip.h"
#include "host/update/detail/FileSync.h"

namespace lumen {
namespace {

// Entries are copied in pieces this large: a 2 KiB piece was a write() call per 2 KiB.
constexpr int UNZIP_BUFFER = 256 * 1024;

// Thrown out of the unzip when the manager goes away mid-way.
struct Cancelled {};

// The packaged files are a plain folder on the desktop (a file URL reads the same).
std::string PackagedFile(const std::string& relative) {
    std::string root = engine::Application::streamingAssetsPath();
    const std::string scheme = "file://";
    if (root.rfind(scheme, 0) == 0) root = root.substr(scheme.size());
    return root + "/" + relative;
}

template <class T>
const T* Param(const ThreadEvent& ev, size_t index, std::string& why) {
    if (index >= ev.evParams.size()) {
        why = ev.Key + ": parameter " + std::to_string(index) + " is missing";
        return nullptr;
    }
    const T* value = std::any_cast<T>(&ev.evParams[index]);
    if (!value) why = ev.Key + ": parameter " + std::to_string(index) + " has the wrong type";
    return value;
}

}  // namespace

ThreadManager::~ThreadManager() { StopWorker(); }

WorkerJob ThreadManager::JobOf(const ThreadEvent& ev) {
    std::string why;
    if (ev.Key == NotiConst::EXTRACT_FILE) {
        const auto* archive = Param<std::string>(ev, 0, why);
        const auto* destination = archive ? Param<std::string>(ev, 1, why) : nullptr;
        if (destination) return ExtractPackagedArchive{*archive, *destination};
    } else if (ev.Key == NotiConst::EXTRACT_STREAM) {
        const auto* stream = Param<std::shared_ptr<std::istream>>(ev, 0, why);
        const auto* destination = stream ? Param<std::string>(ev, 1, why) : nullptr;
        if (destination && !*stream) why = ev.Key + ": no stream";
        if (destination && *stream) return ExtractArchiveStream{*stream, *destination};
    }
    return RefusedEvent{ev.Key, why};
}

void ThreadManager::Start() {
    std::lock_guard<std::mutex> lock(mLock);
    mStarted = true;
    if (!mJobs.empty()) StartWorkerLocked();
}

void ThreadManager::StartWorkerLocked() {
    if (mStarted && !mStopping && !mWorker.joinable()) mWorker = std::thread([this] { Run(); });
}

void ThreadManager::OnDestroy() {
    StopWorker();
    mMainCallbacks.clear();
}

void ThreadManager::StopWorker() {
    {
        // Set under the lock, so that the worker cannot miss the wake-up between its check and
        // its wait.
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
    }
    mWake.notify_all();
    if (mWorker.joinable()) mWorker.join();
    // Jobs that never ran are no longer waited for.
    std::lock_guard<std::mutex> lock(mLock);
    for (size_t i = 0; i < mJobs.size(); ++i) engine::BackgroundWork::End();
    mJobs.clear();
}

void ThreadManager::AddJob(WorkerJob job, Callback func) { Queue({std::move(job), std::move(func), nullptr}); }

void ThreadManager::Queue(Queued queued) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Counted under the same lock the worker takes the job under, so that its end can never
        // be counted before its start.
        engine::BackgroundWork::Begin();
        mJobs.push_back(std::move(queued));
        StartWorkerLocked();
    }
    mWake.notify_one();
}

void ThreadManager::AddEvent(const ThreadEvent& ev, Callback func) { AddJob(JobOf(ev), std::move(func)); }

void ThreadManager::AddMainThreadEvent(const ThreadEvent& ev, Callback func) {
    const uint64_t id = mNextMainJob++;
    if (func) mMainCallbacks.emplace(id, std::move(func));
    auto post = [this, id](std::optional<NotiData> data) {
        std::lock_guard<std::mutex> lock(mPostLock);
        // A slow frame must not let progress reports pile up: the latest one says it all.
        if (data && data->evName == NotiConst::EXTRACT_UPDATE && !mPosted.empty() && mPosted.back().job == id &&
            mPosted.back().data && mPosted.back().data->evName == NotiConst::EXTRACT_UPDATE)
            mPosted.back().data = std::move(data);
        else
            mPosted.push_back({id, std::move(data)});
    };
    Queue({JobOf(ev), [post](const NotiData& data) { post(data); }, [post] { post(std::nullopt); }});
}

size_t ThreadManager::PostedCount() const {
    std::lock_guard<std::mutex> lock(mPostLock);
    size_t n = 0;
    for (const Posted& p : mPosted) n += p.data ? 1 : 0;
    return n;
}

void ThreadManager::Update() {
    std::deque<Posted> posted;
    {
        std::lock_guard<std::mutex> lock(mPostLock);
        posted.swap(mPosted);
    }
    for (Posted& p : posted) {
        auto it = mMainCallbacks.find(p.job);
        if (it == mMainCallbacks.end()) continue;
        if (!p.data) {
            mMainCallbacks.erase(it);
            continue;
        }
        // A copy: the callback may queue a job of its own.
        Callback callback = it->second;
        callback(*p.data);
    }
}

size_t ThreadManager::PendingCount() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mJobs.size();
}

void ThreadManager::Run() {
    engine::WorkerThreads::MarkBackground();
    while (!mStopping) {
        std::optional<Queued> queued;
        {
            std::unique_lock<std::mutex> lock(mLock);
            // Sleeps until a job or the stop comes: an idle worker costs nothing.
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            if (mStopping) return;
            queued.emplace(std::move(mJobs.front()));
            mJobs.pop_front();
        }
        // The lock guards the queue only: the main thread can queue while an archive unpacks.
        Handle(*queued);
        if (queued->ended) queued->ended();
        engine::BackgroundWork::End();
    }
}

void ThreadManager::Handle(const Queued& queued) {
    const Callback& callback = queued.callback;
    try {
        if (const auto* job = std::get_if<ExtractPackagedArchive>(&queued.job)) {
            const std::string path = PackagedFile(job->archive);
            if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("cannot open " + job->archive);
            Extract(
                job->destination, callback,
                [&](const auto& progress, std::vector<std::string>& written) {
                    Zip::UnZipDirectory(path, job->destination, progress, UNZIP_BUFFER, &written);
                },
                job->flushAfterFinish);
        } else if (const auto* job = std::get_if<ExtractArchiveStream>(&queued.job)) {
            Extract(job->destination, callback, [&](const auto& progress, std::vector<std::string>& written) {
                Zip::UnZipDirectory(*job->stream, job->destination, progress, UNZIP_BUFFER, &written);
            });
        } else if (const auto* refused = std::get_if<RefusedEvent>(&queued.job)) {
            if (refused->reason.empty()) {
                Util::LogWarning("ThreadManager: no handler for the event \"" + refused->key + "\"");
            } else {
                throw std::invalid_argument(refused->reason);
            }
        }
    } catch (const Cancelled&) {
    } catch (const std::exception& e) {
        if (!mStopping) Report(callback, NotiData(EXTRACT_FAILED, std::string(e.what())));
    }
}

void ThreadManager::Extract(const std::string& destination, const Callback& callback, const Unzip& unzip,
                            bool flushAfterFinish) {
    std::vector<std::string> written;
    unzip(
        [this, &callback](float progress) {
            if (mStopping) throw Cancelled{};
            Report(callback, NotiData(NotiConst::EXTRACT_UPDATE, progress));
        },
        written);
    // The end is reported (and the extraction marker written) only once every file is on disk:
    // a power cut before that unpacks again at the next start. A caller that waits for the
    // flush before it writes the marker hears of the end first.
    if (flushAfterFinish) {
        Report(callback, NotiData(NotiConst::EXTRACT_FINISH, std::any()));
        // Not cut short by a stop: the caller may be waiting for it to record the unpacking. Nor
        // counted as work the frames wait for: they go on with the unpacked files meanwhile.
        {
            // The job's count comes back however the flush ends: the worker ends it after the job.
            struct Uncounted {
                Uncounted() { engine::BackgroundWork::End(); }
                ~Uncounted() { engine::BackgroundWork::Begin(); }
            } uncounted;
            FileSync::Sync(written, destination, nullptr, FileSync::Missing::Skip);
        }
        Report(callback, NotiData(EXTRACT_FLUSHED, std::any()));
        return;
    }
    if (!FileSync::Sync(written, destination, &mStopping)) throw Cancelled{};
    Report(callback, NotiData(NotiConst::EXTRACT_FINISH, std::any()));
}

void ThreadManager::Report(const Callback& callback, const NotiData& data) {
    if (callback) callback(data);
    engine::BackgroundWork::Notify();
}

}  // namespace lumen
