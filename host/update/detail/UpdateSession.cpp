#include "host/update/detail/UpdateSession.h"

#include <map>
#include <system_error>
#include <utility>

#include "engine/core/BackgroundWork.h"
#include "engine/core/WorkerThreads.h"
#include "host/core/UtilLog.h"
#include "host/update/GameManager.h"
#include "host/update/detail/CacheFileWriter.h"
#include "host/update/detail/FileSync.h"
#include "host/util/UtilFile.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

// The folders held, by their normal form; sessions live on the main thread.
std::map<std::string, UpdateSession*>& Held() {
    static std::map<std::string, UpdateSession*> held;
    return held;
}

std::string Key(const std::string& cache) { return fs::path(cache).lexically_normal().string(); }

}  // namespace

UpdateSession::UpdateSession(Kind kind, std::string cache, std::string listName)
    : mKind(kind), mCache(std::move(cache)), mListName(std::move(listName)), mFolderLock(mCache) {}

UpdateSession::~UpdateSession() {
    // The transfers and the digests first: their files are the session's.
    queue.reset();
    mStopCommit = true;
    JoinCommit();
    if (mClaimed) Held().erase(Key(mCache));
    if (mWaiting) engine::BackgroundWork::End();
}

UpdateSession* UpdateSession::Running(const std::string& cache) {
    auto it = Held().find(Key(cache));
    return it == Held().end() ? nullptr : it->second;
}

bool UpdateSession::Claim() {
    if (!mClaimed) {
        auto [it, added] = Held().emplace(Key(mCache), this);
        if (!added) return false;
        mClaimed = true;
    }
    if (mFolderLock.TryLock()) {
        if (mWaiting) engine::BackgroundWork::End();
        mWaiting = false;
        return true;
    }
    if (!mWaiting) {
        // Counted, so that a headless run waits for a frame's worth instead of spinning.
        engine::BackgroundWork::Begin();
        mWaiting = true;
        Util::Log("Update of " + mCache + " waits for another player's update session to end (" + mFolderLock.path() +
                  " is held)");
    }
    return false;
}

void UpdateSession::ReadLocalList() {
    const std::string path = mCache + mListName;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        mLocalText = Util::GetFileText(path);
        mHasLocal = true;
        auto written = fs::last_write_time(path, ec);
        if (!ec) mLocalWritten = written;
        GameManager::DecodeVersionFile(mLocalText, local, localSizes);
    } else if (!fs::exists(mCache, ec)) {
        Util::CreateFolder(mCache);
    }
}

void UpdateSession::CompareWith(std::string text) {
    remoteText = std::move(text);
    GameManager::DecodeVersionFile(remoteText, remote, remoteSizes);
    GameManager::LocalListTrust trust;
    // No time known: the list vouches for nothing.
    trust.written = mHasLocal ? mLocalWritten : std::nullopt;
    GameManager::CompareVersionFile(local, remote, files, trust);
    // A file taken on its digest was written after the installed list, by an update that never
    // committed: the new list vouches for it, so it is flushed first like the session's own.
    for (std::string& path : trust.hashed) mToSync.push_back(std::move(path));
}

void UpdateSession::StartCommit() {
    JoinCommit();
    mCommitEnded = false;
    mCommitError = nullptr;
    // Counted before the thread exists, uncounted by it: a headless run waits for the commit
    // instead of racing frames past it.
    engine::BackgroundWork::Begin();
    // A signed list's side file goes in with it, after it (UpdateTrust).
    std::string side = vouched && vouched->accepted ? vouched->sideText : std::string();
    mCommit = std::thread([this, files = mToSync, list = remoteText, side = std::move(side)] {
        engine::WorkerThreads::MarkBackground();
        try {
            if (FileSync::Sync(files, mCache, &mStopCommit) && !mStopCommit) {
                CacheFileWriter writer(mCache + mListName);
                writer.Write(list.data(), list.size());
                writer.Commit(true);
                if (!side.empty()) {
                    // Not flushed on its own: lost in a crash, it only lowers the rollback floor
                    // to nothing until the next update (a damaged copy vouches for no file).
                    CacheFileWriter sideWriter(mCache + mListName + SignedList::SUFFIX);
                    sideWriter.Write(side.data(), side.size());
                    sideWriter.Commit(false);
                }
                FileSync::SyncFolder(mCache);
            }
        } catch (...) {
            mCommitError = std::current_exception();
        }
        mCommitEnded = true;
        engine::BackgroundWork::End();
    });
}

void UpdateSession::FinishCommit() {
    JoinCommit();
    mToSync.clear();
    if (mCommitError) std::rethrow_exception(std::exchange(mCommitError, nullptr));
}

void UpdateSession::JoinCommit() {
    if (mCommit.joinable()) mCommit.join();
}

}  // namespace lumen
