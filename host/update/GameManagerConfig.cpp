// GameManager: the bodies of the first two stages, the server configuration and the unpacking
// of the packaged archive.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/update/GameManager.h"
#include "host/update/ServerPolicy.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateTrust.h"
#include "host/update/detail/UpdateSession.h"
#include "host/util/FolderLock.h"

namespace lumen {
namespace {

const std::string CONFIG_LABEL = "Load the server configuration";
const std::string UNZIP_LABEL = "Unzipping the file";
const std::string EXTRACTION_MARKER = "Version";
// How long a manager that goes away waits for the unpacked files to reach the disk before it
// leaves the marker unwritten (the next start then unpacks again).
constexpr std::chrono::seconds FLUSH_WAIT_AT_END{10};

// A wait of the frames on another process, counted as background work: a headless run then waits
// a frame's worth each time instead of spinning.
struct CountedWait {
    CountedWait() { engine::BackgroundWork::Begin(); }
    ~CountedWait() { engine::BackgroundWork::End(); }
    CountedWait(const CountedWait&) = delete;
    CountedWait& operator=(const CountedWait&) = delete;
};

}  // namespace

// What the worker leaves for the main thread, which reads it once per frame.
struct GameManager::Extraction {
    std::atomic<float> progress{0};
    std::atomic<bool> finished{false};
    std::atomic<bool> flushed{false};  // after `finished`: the files are on disk
    std::atomic<bool> failed{false};   // before `finished`, or after it when the flush failed
    std::string reason;                // written before `failed` is set
    // Told when the flush after the end is over (flushed or failed), for a manager going away.
    std::mutex lock;
    std::condition_variable settled;
    void Settle() {
        { std::lock_guard<std::mutex> guard(lock); }
        settled.notify_all();
    }
};

std::string GameManager::PackagedArchiveName() {
    std::string archive = AppConst::ABZipPath();
    const std::string packaged = engine::Application::streamingAssetsPath() + "/";
    if (archive.rfind(packaged, 0) == 0) archive = archive.substr(packaged.size());
    return archive;
}

std::shared_ptr<GameManager::Extraction> GameManager::StartExtraction() {
    const std::string cache = AppConst::CachePath();
    if (std::filesystem::exists(cache)) std::filesystem::remove_all(cache);
    auto state = std::make_shared<Extraction>();
    // Runs on the worker thread; it only touches the shared state.
    auto callback = [state](const NotiData& data) {
        if (data.evName == NotiConst::EXTRACT_UPDATE) {
            if (auto* p = std::any_cast<float>(&data.evParam)) state->progress = *p;
        } else if (data.evName == NotiConst::EXTRACT_FINISH) {
            state->finished = true;
        } else if (data.evName == ThreadManager::EXTRACT_FLUSHED) {
            state->flushed = true;
            state->Settle();
        } else if (data.evName == ThreadManager::EXTRACT_FAILED) {
            if (auto* why = std::any_cast<std::string>(&data.evParam)) state->reason = *why;
            state->failed = true;
            state->Settle();
        }
    };
    // The preload command adds the thread manager before this one; a host that did not gets one.
    facade->AddManager<ThreadManager>()->AddJob(ExtractPackagedArchive{PackagedArchiveName(), cache, true}, callback);
    return state;
}

void GameManager::StartFirstExtraction() {
    const std::string version = TextOf(AppConst::AppVersion);
    if (engine::PlayerPrefs::GetString(EXTRACTION_MARKER) == version) return;
    // Another player holding the folder: the extraction stage waits for it.
    if (!LockForExtraction()) return;
    if (engine::PlayerPrefs::GetString(EXTRACTION_MARKER) != version)
        mExtraction = StartExtraction();
    else
        ReleaseExtractionLock();
}

bool GameManager::LockForExtraction() {
    if (!mExtractionLock) mExtractionLock = std::make_shared<FolderLock>(AppConst::CachePath());
    if (!mExtractionLock->TryLock()) return false;
    engine::PlayerPrefs::Reload();
    return true;
}

void GameManager::ReleaseExtractionLock() {
    engine::PlayerPrefs::Save();
    mExtractionLock.reset();
}

engine::Co GameManager::ConfigStage(StageEnd& end) {
    if (!engine::net::WebRequest::IsRequestableUrl(AppConst::ConfigPath())) {
        UpdateView(CONFIG_LABEL, 0);
        Util::LogError("Cannot load the configuration: the server setting '" + TextOf(AppConst::ConfigURI) +
                       "' is not an absolute http, https or file URL");
        end = StageEnd::Retry;
        co_return;
    }
    const std::string url = AppConst::ConfigPath() + "?r=" + std::to_string(NextStamp());
    Util::Log("Load config file: " + url);
    UpdateView(CONFIG_LABEL, 0);
    auto request = engine::net::WebRequest::Get(url);
    request->SetMaxBytes(MAX_LIST_BYTES);
    request->SendWebRequest();
    auto side = UpdateTrust::Enabled() ? UpdateTrust::AskSide(AppConst::ConfigPath()) : nullptr;
    for (;;) {
        UpdateView(CONFIG_LABEL, request->downloadProgress());
        if (request->isDone()) break;
        co_await engine::Wait::NextFrame();
    }
    if (request->isNetworkError() || request->isHttpError()) {
        Util::Log("Failed to load config file: " + url + "\n" + request->error());
        request->Dispose();
        if (side) side->Dispose();
        end = StageEnd::Retry;
        co_return;
    }
    std::string text = request->text();
    request->Dispose();
    auto vouched = std::make_shared<UpdateTrust::Verdict>();
    if (UpdateTrust::Enabled()) {
        co_await UpdateTrust::VouchConfig(AppConst::ConfigPath(), text, vouched, std::move(side));
        if (!vouched->refusal.empty()) {
            // The last configuration taken stands, as the installed version does: a retry would
            // meet the same refusal. Without one there is nothing to go on with.
            const bool stands = vouched->installedText.has_value();
            Util::Log("Failed to load config file: " + url + "\n" + vouched->refusal +
                      (stands ? "; the installed configuration stands" : ""));
            if (!stands) {
                end = StageEnd::Retry;
                co_return;
            }
            text = *vouched->installedText;
        } else {
            Util::Log("Load config finish\n" + text);
        }
    } else {
        Util::Log("Load config finish\n" + text);
    }
    GameConfig::Set(text);
    UpdateTrust::CommitConfig(*vouched, text);
    ServerPolicy::Apply();

    AppConst::AssetURI = GameConfig::Get("URL_RESOURCES_SERVER");
    AppConst::IsVerify = GameConfig::GetInt("IS_VERIFY") == 1;
    AppConst::IsShowUpdata = GameConfig::GetInt("IS_SHOWUPDATA") == 1;
    AppConst::IsShowMessageBox = GameConfig::GetInt("IS_SHOWMESSAGEBOX") == 1;
    AppConst::Pay_ip = GameConfig::Get("PAY_IP");
    end = StageEnd::Next;
}

engine::Co GameManager::ExtractStage(StageEnd& end) {
    end = StageEnd::Next;
    // An unpacking whose files are still on their way to disk is recorded first (a restart
    // right after a first start).
    if (mUnflushed) co_await engine::Wait::Until([this] { return mUnflushed == nullptr; });
    const std::string version = TextOf(AppConst::AppVersion);
    if (engine::PlayerPrefs::GetString(EXTRACTION_MARKER) == version) co_return;
    // A first start began unpacking while the configuration loaded; any other waits for no
    // update to hold the folder and begins now.
    std::shared_ptr<Extraction> state = std::exchange(mExtraction, nullptr);
    if (!state) {
        const std::string cache = AppConst::CachePath();
        if (UpdateSession::Running(cache))
            co_await engine::Wait::Until([&cache] { return UpdateSession::Running(cache) == nullptr; });
        if (!LockForExtraction()) {
            Util::Log("Unpacking into " + cache + " waits for another player's update session to end (" +
                      mExtractionLock->path() + " is held)");
            CountedWait counted;
            co_await engine::Wait::Until([this] { return LockForExtraction(); });
        }
        if (engine::PlayerPrefs::GetString(EXTRACTION_MARKER) == version) {
            ReleaseExtractionLock();
            co_return;
        }
        state = StartExtraction();
    }
    const std::string archive = PackagedArchiveName();
    Util::Log("Extract zip file: " + archive);
    UpdateView(UNZIP_LABEL, 0);
    if (!state->finished && !state->failed) RequestListAhead();

    for (;;) {
        if (state->finished) {
            Util::Log("Extract zip file finish.");
            UpdateView("Unzipping the file finished", 1);
            // The version check reads the files now; the marker is written once they are on disk,
            // so that a power cut before that unpacks again at the next start.
            mUnflushed = state;
            StartCoroutine(RecordExtraction());
            co_return;
        }
        if (state->failed) {
            // The package cannot change within a version, so unpacking again at the next start
            // would only wipe what the version check downloads now: the marker is written.
            Util::LogError("Failed to extract zip file: " + archive + " (" + state->reason + ")");
            engine::PlayerPrefs::SetString(EXTRACTION_MARKER, version);
            ReleaseExtractionLock();
            co_return;
        }
        UpdateView(UNZIP_LABEL, state->progress);
        co_await engine::Wait::EndOfFrame();
    }
}

engine::Co GameManager::RecordExtraction() {
    co_await engine::Wait::Until([this] { return !mUnflushed || mUnflushed->flushed || mUnflushed->failed; });
    std::shared_ptr<Extraction> state = std::exchange(mUnflushed, nullptr);
    if (!state) co_return;
    // As for an archive that cannot be unpacked: the package cannot change within a version, and
    // unpacking again would only wipe what the version check stored.
    if (!state->flushed) Util::LogError("Failed to extract zip file: " + PackagedArchiveName() + " (" + state->reason + ")");
    engine::PlayerPrefs::SetString(EXTRACTION_MARKER, TextOf(AppConst::AppVersion));
    ReleaseExtractionLock();
}

void GameManager::RecordExtractionBeforeEnd() {
    if (!mUnflushed) return;
    std::shared_ptr<Extraction> state = std::exchange(mUnflushed, nullptr);
    {
        // The flush runs on even while the thread manager stops; a disk's time at most.
        std::unique_lock<std::mutex> lock(state->lock);
        if (!state->settled.wait_for(lock, FLUSH_WAIT_AT_END, [&] { return state->flushed || state->failed; })) return;
    }
    engine::PlayerPrefs::SetString(EXTRACTION_MARKER, TextOf(AppConst::AppVersion));
    ReleaseExtractionLock();
}

void GameManager::RequestListAhead() {
    if (!engine::net::WebRequest::IsRequestableUrl(AppConst::AssetPath())) return;
    mListAhead = engine::net::WebRequest::Get(AppConst::AssetPath() + "version.txt?r=" + std::to_string(NextStamp()));
    mListAhead->SetMaxBytes(MAX_LIST_BYTES);
    mListAhead->SendWebRequest();
    if (UpdateTrust::Enabled()) mListSideAhead = UpdateTrust::AskSide(AppConst::AssetPath() + AppConst::VerionName);
}

}  // namespace lumen
