// GameManager: the patch check the scripts start once the game runs, and its listeners.
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"
#include "host/update/GameManager.h"
#include "host/update/UpdateTrust.h"
#include "host/update/detail/UpdateSession.h"
#include "host/util/UtilFile.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

bool PatchCheckRuns(const std::string& cache) {
    UpdateSession* running = UpdateSession::Running(cache);
    return running && running->kind() == UpdateSession::Kind::Patch;
}

}  // namespace

void GameManager::CheckPatch() {
    mPatchEvents.emplace();
    // Ended checks are forgotten first; the list stays as short as the checks that run.
    auto& tasks = engine::Runtime::Current().scheduler();
    std::erase_if(mPatchTasks, [&tasks](engine::CoHandle task) { return !tasks.IsRunning(task.id); });
    engine::CoHandle task = StartCoroutine(CheckPatchVersion());
    if (task && tasks.IsRunning(task.id)) mPatchTasks.push_back(task);
}

void GameManager::CancelSessions() {
    if (UpdateSession* running = UpdateSession::Running(AppConst::CachePath()))
        if (running->kind() == UpdateSession::Kind::Patch) running->Cancel();
    for (engine::CoHandle task : mPatchTasks) StopCoroutine(task);
    mPatchTasks.clear();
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
            // Erasing invalidates the iterator, so the loop must not go on after it.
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
        // Entries may have gone since the loop began. With three listeners, if the last one
        // removes itself and the second, one is left: index 1 is skipped and index 0 still runs.
        if (i >= current->second.size()) continue;
        PatchAction action = current->second[i];  // a copy: the listener may remove its entry
        action();
    }
}

void GameManager::UpdatePatchComplete() { Util::Log("Check patch version finish..."); }

engine::Co GameManager::CheckPatchVersion() {
    const std::string cache = AppConst::CachePath();
    // One check at a time: a second one joins the running one and ends with it. (The waits'
    // conditions hold references only: GCC 12 destroys a suspended frame's captured copies twice.)
    if (PatchCheckRuns(cache)) {
        co_await engine::Wait::Until([&cache] { return !PatchCheckRuns(cache); });
        co_return;
    }
    UpdateSession session(UpdateSession::Kind::Patch, cache, AppConst::PatchName);
    FlushHold hold(*this, session);
    co_await ClaimFolder(session);
    session.ReadLocalList();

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
    if (session.cancelled()) co_return;
    if (list->isNetworkError() || list->isHttpError()) {
        Util::Log("Failed to load version file: " + url + "\n" + list->error());
        list->Dispose();
        co_return;
    }
    std::string remoteText = list->text();
    list->Dispose();
    if (UpdateTrust::Enabled()) {
        co_await UpdateTrust::VouchList(AppConst::AssetPath(), AppConst::PatchName, cache, remoteText, session.vouched);
        if (session.cancelled()) co_return;
        if (!session.vouched->refusal.empty()) {
            Util::Log("Failed to load version file: " + url + "\n" + session.vouched->refusal);
            co_return;
        }
    }
    try {
        session.CompareWith(std::move(remoteText));
        UpdateTrust::RecheckCurrent(cache, session.remote, *session.vouched, session.files);
    } catch (const std::exception& e) {
        Util::Log("Failed to load version file: " + url + "\nRefused " + AppConst::PatchName + ": " + e.what());
        co_return;
    }
    if (session.files.empty()) {
        // As in the version check: a list other than the installed one still becomes it.
        if (session.ListChanged()) co_await CommitList(session);
        UpdateTrust::CommitList(cache, AppConst::PatchName, *session.vouched);
        UpdatePatchComplete();
        co_return;
    }

    bool stopped = false;
    co_await FetchFiles(session, stopped);
    if (stopped) co_return;
    co_await CommitList(session);
    UpdateTrust::CommitList(cache, AppConst::PatchName, *session.vouched);
    UpdatePatchComplete();
}

}  // namespace lumen
