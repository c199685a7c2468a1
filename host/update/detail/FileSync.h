// update (inside): flushes to disk only what an update wrote: the data of each file, then every
// folder that holds one (their entries, so the renames into place last too), instead of the
// whole file system. Runs on a worker thread: a sync can take a disk's time.
#pragma once
#include <atomic>
#include <string>
#include <vector>

namespace lumen {

class FileSync {
public:
    FileSync() = delete;

    // Whether a file that is not there (removed since it was written) fails the flush or is
    // passed over.
    enum class Missing { Fail, Skip };
    // Flushes `files` (several at once: the disk gathers them into fewer commits) and then their
    // folders, up to and including `root`, which ends in "/" and holds them all. Stops early,
    // answering false, once `cancel` is set; throws std::runtime_error naming the file or folder
    // that cannot be flushed.
    static bool Sync(const std::vector<std::string>& files, const std::string& root,
                     const std::atomic<bool>* cancel = nullptr, Missing missing = Missing::Fail);
    // Flushes one folder's entries; throws std::runtime_error naming it when it cannot.
    static void SyncFolder(const std::string& folder);
};

}  // namespace lumen
