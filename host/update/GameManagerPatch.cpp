// GameManager: the patch check the scripts start once the game runs, and its listeners.
#include <filesystem>

#include "engine/core/AtomicFile.h"
#include "engine/net/TransferQueue.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/update/detail/CacheFileWriter.h"
#include "host/update/detail/CachePathGuard.h"
#include "host/update/detail/DownloadQueue.h"
#include "host/update/GameManager.h"
#include "host/update/UpdateTrust.h"
#include "host/core/UtilLog.h"
#include "host/util/UtilFile.h"

namespace lumen {
namespace fs = std::filesystem;

void GameManager::CheckPatch() {
    mPatchEvents.emplace();
    StartCoroutine(CheckPatchVersion());
}

void GameManager::AddPatchEvent(const std::string& name, const PatchAction& action) {
    if (!mPatchEvents) return;
    (*mPatchEvents)[name].push_back(action);
}

void GameManager::RemovePatchEvent(const std::string& name, const PatchAction& action) {
    if (!mPatchEvents) return;
    auto it = mPatchEvents->find(name);
    if (it == mPatchEvents->end()) return;
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry)
        if (*entry == action) {
            list.erase(entry);
            return;
        }
}

void GameManager::InvokePatchEvent(const std::string& name) {
    if (!mPatchEvents) return;
    auto it = mPatchEvents->find(name);
    if (it == mPatchEvents->end()) return;
    // Backwards, looking the list up again each time: a listener may remove itself or earlier
    // entries, or even start a new check that replaces the whole table.
    for (size_t i = it->second.size(); i-- > 0;) {
        if (!mPatchEvents) return;
        auto current = mPatchEvents->find(name);
        if (current == mPatchEvents->end()) return;
        if (i >= current->second.size()) continue;
        PatchAction action = current->second[i];  // a copy: the listener may remove its entry
        action();
    }
}

void GameManager::UpdatePatchComplete() { Util::Log("Check patch version finish..."); }

engine::Co GameManager::CheckPatchVersion() {
    const std::string cache = AppConst::CachePath();
    VersionDigests localDigests, remoteDigests;
    VersionSizes localSizes, remoteSizes;
    ReadLocalList(cache, AppConst::PatchName, localDigests, localSizes);

    if (!engine::net::WebRequest::IsRequestableUrl(AppConst::AssetPath())) {
        Util::LogError("Cannot check the patch version: the configuration's resource server URL '" +
                       TextOf(AppConst::AssetURI) + "' is not an absolute http, https or file URL");
        co_return;
    }
    std::string url = AppConst::AssetPath() + "pversion.txt?r=" + std::to_string(NextStamp());
    Util::Log("Check patch version: " + url);
    auto list = engine::net::WebRequest::Get(url);
    list->SetMaxBytes(MAX_LIST_BYTES);
    co_await list->SendWebRequest();
    if (list->isNetworkError() || list->isHttpError()) {
        Util::Log("Failed to load version file: " + url + "\n" + list->error());
        list->Dispose();
        co_return;
    }
    const std::string remoteText = list->text();
    list->Dispose();
    auto vouched = std::make_shared<UpdateTrust::Verdict>();
    if (UpdateTrust::Enabled()) {
        co_await UpdateTrust::VouchList(AppConst::AssetPath(), AppConst::PatchName, cache, remoteText, vouched);
        if (!vouched->refusal.empty()) {
            Util::Log("Failed to load version file: " + url + "\n" + vouched->refusal);
            co_return;
        }
    }
    std::vector<std::string> files = ChangedFiles(remoteText, localDigests, remoteDigests, remoteSizes);
    UpdateTrust::RecheckCurrent(cache, remoteDigests, *vouched, files);
    if (files.empty()) {
        UpdateTrust::CommitList(cache, AppConst::PatchName, *vouched);
        UpdatePatchComplete();
        co_return;
    }

    // As in the version check, the transfers run ahead; files are taken in list order, every one
    // whose transfer has ended in the frame it is seen.
    CachePathGuard guard(cache);
    DownloadQueue queue(files.size(), static_cast<size_t>(DownloadConcurrency()),
                        [&](size_t i, const std::shared_ptr<engine::net::TransferQueue>& transfers)
                            -> std::shared_ptr<engine::net::WebRequest> {
                            const std::string& name = files[i];
                            if (!guard.IsSafe(name)) return nullptr;
                            return StartDownload(AppConst::AssetPath() + name + "?r=" + std::to_string(NextStamp()),
                                                 cache + name, remoteSizes.Find(name), transfers);
                        });
    queue.SetSha256(vouched->accepted.has_value());
    bool announced = false;
    for (;;) {
        queue.Poll();
        const auto waitUntil = std::chrono::steady_clock::now() + DownloadQueue::DIGEST_WAIT;
        while (!queue.Finished()) {
            const std::string name = files[queue.head()];
            engine::net::WebRequest* request = queue.Head();
            if (!request) {
                Util::LogWarning("Refused patch file name '" + name + "' of " + AppConst::PatchName +
                                 ": it would leave the cache folder, skipped.");
                queue.Next();
                continue;
            }
            if (!announced) {
                Util::Log("Update patch file: " + request->url());
                announced = true;
            }
            if (!request->isDone() || !queue.HeadReady(waitUntil)) break;
            const std::string target = cache + name;
            std::string error = FetchFileError(*request, *remoteDigests.Find(name), queue.HeadMd5());
            if (error.empty()) error = UpdateTrust::FileRefusal(*vouched, name, queue.HeadSha256());
            if (error.empty()) error = StoreDownload(target);
            announced = false;
            if (!error.empty()) {
                DiscardDownload(target);
                Util::Log("Failed to load patch file: '" + request->url() + "'\n" + error);
                queue.Next();
                continue;
            }
            queue.Next();
            InvokePatchEvent(name);
        }
        if (queue.Finished()) break;
        co_await engine::Wait::NextFrame();
    }
    CacheFileWriter::SyncFolder(cache);
    engine::AtomicFile::Write(cache + AppConst::PatchName, remoteText);
    UpdateTrust::CommitList(cache, AppConst::PatchName, *vouched);
    UpdatePatchComplete();
}

}  // namespace lumen
