/*
 * Holds a folder across processes with a non-blocking flock on a file beside it. TryLock opens the
 * descriptor once, and Unlock leaves it open for the next try.
 */
#include "host/util/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "host/core/UtilLog.h"

namespace lumen {

// "/data/cache//" and "/data/cache" both give "/data/cache.lock".
std::string FolderLock::PathFor(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + ".lock";
}

FolderLock::FolderLock(std::string folder) : mPath(PathFor(std::move(folder))) {}

FolderLock::~FolderLock() {
    Unlock();
    if (mFd >= 0) ::close(mFd);
}

bool FolderLock::TryLock() {
    if (mHeld) return true;
    if (mFd < 0) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(mPath).parent_path(), ec);
        mFd = ::open(mPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd < 0) {
            if (!mWarned)
                Util::LogWarning("Cannot make the lock file " + mPath + " (" + std::strerror(errno) +
                                 "): the folder is used without a lock");
            mWarned = true;
            // Held without a descriptor: Unlock then only clears the flag, and a later TryLock
            // attempts the open again.
            mHeld = true;
            return true;
        }
    }
    for (;;) {
        if (::flock(mFd, LOCK_EX | LOCK_NB) == 0) {
            mHeld = true;
            return true;
        }
        // Only an interrupted call is repeated; a lock held elsewhere answers false at once.
        if (errno != EINTR) return false;
    }
}

void FolderLock::TakeOver(FolderLock& other) {
    if (&other == this || !other.mHeld || other.mPath != mPath) return;
    Unlock();
    if (mFd >= 0) ::close(mFd);
    // The flock belongs to the open file description, so moving the descriptor moves the lock
    // without releasing it in between.
    mFd = other.mFd;
    mHeld = true;
    mWarned = other.mWarned;
    other.mFd = -1;
    other.mHeld = false;
}

void FolderLock::Unlock() {
    if (!mHeld) return;
    mHeld = false;
    if (mFd >= 0) ::flock(mFd, LOCK_UN);
}

}  // namespace lumen
