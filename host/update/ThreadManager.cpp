#include "host/update/ThreadManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWork.h"
#include "host/core/NotiConst.h"
#include "host/update/detail/CacheFileWriter.h"
#include "host/update/Zip.h"
#include "host/core/UtilLog.h"

namespace lumen {
namespace {

constexpr int UNZIP_BUFFER = 2048;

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
const T& Param(const ThreadEvent& ev, size_t index) {
    if (index >= ev.evParams.size()) throw std::invalid_argument(ev.Key + ": parameter " + std::to_string(index) + " is missing");
    const T* value = std::any_cast<T>(&ev.evParams[index]);
    if (!value) throw std::invalid_argument(ev.Key + ": parameter " + std::to_string(index) + " has the wrong type");
    return *value;
}

}  // namespace

ThreadManager::~ThreadManager() { StopWorker(); }

void ThreadManager::Start() {
    std::lock_guard<std::mutex> lock(mLock);
    mStarted = true;
    if (!mEvents.empty()) StartWorkerLocked();
}

void ThreadManager::StartWorkerLocked() {
    if (mStarted && !mStopping && !mWorker.joinable()) mWorker = std::thread([this] { Run(); });
}

void ThreadManager::OnDestroy() { StopWorker(); }

void ThreadManager::StopWorker() {
    {
        // Set under the lock, so that the worker cannot miss the wake-up between its check and
        // its wait.
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
    }
    mWake.notify_all();
    if (mWorker.joinable()) mWorker.join();
    // Events that never ran are no longer waited for.
    std::lock_guard<std::mutex> lock(mLock);
    for (size_t i = 0; i < mEvents.size(); ++i) engine::BackgroundWork::End();
    mEvents.clear();
}

void ThreadManager::AddEvent(ThreadEvent ev, Callback func) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mCallback = std::move(func);
        mEvents.push_back(std::move(ev));
        StartWorkerLocked();
    }
    engine::BackgroundWork::Begin();
    mWake.notify_one();
}

void ThreadManager::AddMainThreadEvent(ThreadEvent ev, Callback func) {
    mMainCallback = std::move(func);
    AddEvent(std::move(ev), [this](const NotiData& data) {
        std::lock_guard<std::mutex> lock(mPostLock);
        // A slow frame must not let progress reports pile up: the latest one says it all.
        if (data.evName == NotiConst::EXTRACT_UPDATE && !mPosted.empty() &&
            mPosted.back().evName == NotiConst::EXTRACT_UPDATE)
            mPosted.back() = data;
        else
            mPosted.push_back(data);
    });
}

size_t ThreadManager::PostedCount() const {
    std::lock_guard<std::mutex> lock(mPostLock);
    return mPosted.size();
}

void ThreadManager::Update() {
    std::deque<NotiData> posted;
    {
        std::lock_guard<std::mutex> lock(mPostLock);
        posted.swap(mPosted);
    }
    // A copy: the callback may give the manager a new one.
    Callback callback = mMainCallback;
    if (callback)
        for (const NotiData& data : posted) callback(data);
}

size_t ThreadManager::PendingCount() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mEvents.size();
}

void ThreadManager::Run() {
    while (!mStopping) {
        ThreadEvent ev;
        {
            std::unique_lock<std::mutex> lock(mLock);
            // Sleeps until an event or the stop comes: an idle worker costs nothing.
            mWake.wait(lock, [this] { return mStopping || !mEvents.empty(); });
            if (mStopping) return;
            if (mEvents.empty()) continue;
            ev = std::move(mEvents.front());
            mEvents.pop_front();
        }
        // The lock guards the queue only: the main thread can queue while an archive unpacks.
        Handle(ev);
        engine::BackgroundWork::End();
    }
}

void ThreadManager::Handle(const ThreadEvent& ev) {
    try {
        if (ev.Key == NotiConst::EXTRACT_FILE) {
            const std::string& archive = Param<std::string>(ev, 0);
            const std::string& destination = Param<std::string>(ev, 1);
            std::ifstream in(PackagedFile(archive), std::ios::binary);
            if (!in) throw std::runtime_error("cannot open " + archive);
            Extract(in, destination);
        } else if (ev.Key == NotiConst::EXTRACT_STREAM) {
            const auto& stream = Param<std::shared_ptr<std::istream>>(ev, 0);
            const std::string& destination = Param<std::string>(ev, 1);
            if (!stream) throw std::invalid_argument(ev.Key + ": no stream");
            Extract(*stream, destination);
        } else {
            Util::LogWarning("ThreadManager: no handler for the event \"" + ev.Key + "\"");
        }
    } catch (const Cancelled&) {
    } catch (const std::exception& e) {
        if (!mStopping) Report(NotiData(EXTRACT_FAILED, std::string(e.what())));
    }
}

void ThreadManager::Extract(std::istream& archive, const std::string& destination) {
    Zip::UnZipDirectory(
        archive, destination,
        [this](float progress) {
            if (mStopping) throw Cancelled{};
            Report(NotiData(NotiConst::EXTRACT_UPDATE, progress));
        },
        UNZIP_BUFFER);
    // The end is reported (and the extraction marker written) only once every file is on disk:
    // a power cut before that unpacks again at the next start.
    if (std::filesystem::exists(destination)) CacheFileWriter::SyncFolder(destination);
    Report(NotiData(NotiConst::EXTRACT_FINISH, std::any()));
}

void ThreadManager::Report(const NotiData& data) {
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(mLock);
        callback = mCallback;
    }
    if (callback) callback(data);
    engine::BackgroundWork::Notify();
}

}  // namespace lumen
