// update (inside): one update of a cache folder, from the fetched list to the committed one: the
// version check's or the patch check's. One session holds a cache folder at a time, so two
// checks never write the same files or the same list; across processes (two players on one data
// folder) it holds the folder's FolderLock as well, and a session that finds another player's
// says once that it waits. A session ends when it is destroyed (its staged task ended or was
// stopped): its transfers are cancelled, their temporary files removed, its worker joined, and
// the folder is free again.
// The list is committed only after every file it vouches for is flushed to disk, on a worker
// thread, and whenever it differs from the installed one.
#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/update/UpdateTrust.h"
#include "host/update/detail/DownloadQueue.h"
#include "host/update/detail/OrderedMap.h"
#include "host/util/FolderLock.h"

namespace lumen {

class UpdateSession {
public:
    enum class Kind { Version, Patch };

    // `cache` ends in "/"; `listName` is the list's file name in it ("version.txt", "pversion.txt").
    UpdateSession(Kind kind, std::string cache, std::string listName);
    ~UpdateSession();
    UpdateSession(const UpdateSession&) = delete;
    UpdateSession& operator=(const UpdateSession&) = delete;

    // The session that holds `cache`, if any.
    static UpdateSession* Running(const std::string& cache);
    // Takes the folder; false while another session, of this process or another, holds it.
    bool Claim();
    // The folder's lock, for a hold to move in before Claim or out at the session's end.
    FolderLock& folderLock() { return mFolderLock; }

    Kind kind() const { return mKind; }
    const std::string& cache() const { return mCache; }
    const std::string& listName() const { return mListName; }

    // Reads the installed list (the folder is made when missing): its text, its maps, and the
    // time it was written, after which it vouches for no file.
    void ReadLocalList();
    // Decodes the fetched list and finds what to fetch against the installed one.
    void CompareWith(std::string remoteText);
    // Whether the fetched list is not the installed one, byte for byte.
    bool ListChanged() const { return !mHasLocal || mLocalText != remoteText; }

    // A file of this session is in place; flushed before the list is committed.
    void Stored(const std::string& path) { mToSync.push_back(path); }

    // Flushes what the session stored (and the files a comparison took on their digest) and
    // their folders, then writes the fetched list through a temporary file, on a thread of its
    // own. CommitEnded is polled once per frame; FinishCommit rethrows the commit's failure.
    void StartCommit();
    bool CommitEnded() const { return mCommitEnded; }
    void FinishCommit();

    // A restart is taking the folder: the session's task stops at its next step.
    void Cancel() { mCancelled = true; }
    bool cancelled() const { return mCancelled; }

    std::string localText() const { return mLocalText; }
    OrderedMap<std::string> local, remote;
    OrderedMap<uint64_t> localSizes, remoteSizes;
    std::string remoteText;
    std::vector<std::string> files;  // the names to fetch, in list order
    std::unique_ptr<DownloadQueue> queue;
    // The signed side file's verdict on the fetched list (nothing accepted without update keys).
    std::shared_ptr<UpdateTrust::Verdict> vouched = std::make_shared<UpdateTrust::Verdict>();

private:
    void JoinCommit();

    Kind mKind;
    std::string mCache;
    std::string mListName;
    bool mClaimed = false;
    FolderLock mFolderLock;
    bool mWaiting = false;  // for another process's session, counted as background work
    bool mHasLocal = false;
    std::string mLocalText;
    std::optional<std::filesystem::file_time_type> mLocalWritten;
    std::vector<std::string> mToSync;
    std::atomic<bool> mCancelled{false};
    std::atomic<bool> mStopCommit{false};
    std::atomic<bool> mCommitEnded{false};
    std::exception_ptr mCommitError;  // written by the commit thread before mCommitEnded
    std::thread mCommit;
};

}  // namespace lumen
