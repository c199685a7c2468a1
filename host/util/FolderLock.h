// util: a lock, across processes, on a folder that several players may share: the cache folder
// of one data folder. It is an exclusive flock on "<folder>.lock" beside the folder, so that
// emptying or removing the folder itself (a first start unpacking again) keeps the lock, and a
// process that dies lets go of it with its descriptors.
#pragma once
#include <string>

namespace lumen {

class FolderLock {
public:
    // `folder` with or without its last "/".
    explicit FolderLock(std::string folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting; true when it is held (already, or now). A lock file that
    // cannot be made is one warning line, and the folder is then taken unlocked: a data folder
    // that refuses a small file refuses the update's files too, which say so themselves.
    bool TryLock();
    void Unlock();
    // Takes over the hold of `other`, a lock of the same folder (the hold moves: one holder at a
    // time still); nothing when `other` does not hold it.
    void TakeOver(FolderLock& other);
    bool held() const { return mHeld; }
    const std::string& path() const { return mPath; }

    static std::string PathFor(std::string folder);

private:
    std::string mPath;
    int mFd = -1;
    bool mHeld = false;
    bool mWarned = false;
};

}  // namespace lumen
