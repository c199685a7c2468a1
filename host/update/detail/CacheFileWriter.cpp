/*
 * Collects a file's bytes under a temporary name and moves them to the final name in one rename.
 * The constructor opens the temporary file, Write appends to it any number of times, and Commit
 * ends the writing, once. If Commit is not reached or throws, the destructor removes the temporary
 * file and the old target stays.
 */
#include "host/update/detail/CacheFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace lumen {
namespace {

// The worker and the main thread may write at once: every temporary name is new.
std::atomic<unsigned> gSerial{0};

}  // namespace

CacheFileWriter::CacheFileWriter(std::string path) : mPath(std::move(path)) {
    std::filesystem::path target(mPath);
    if (target.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    // The process id keeps two processes apart, the serial two writers within one.
    mTemp = mPath + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gSerial++);
    mFd = ::open(mTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (mFd < 0) throw std::runtime_error("Cannot write " + mPath + ": " + std::strerror(errno));
}

CacheFileWriter::~CacheFileWriter() {
    if (mFd >= 0) ::close(mFd);
    if (!mCommitted) ::unlink(mTemp.c_str());
}

void CacheFileWriter::Fail(const std::string& what, int error) {
    throw std::runtime_error("Cannot " + what + " " + mPath + ": " + std::strerror(error));
}

void CacheFileWriter::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(mFd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("write", errno);
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

void CacheFileWriter::Commit(bool sync) {
    int fd = mFd;
    // Given up before closing, so the destructor cannot close the same number again after a
    // failure.
    mFd = -1;
    if (sync && ::fdatasync(fd) != 0) {
        // Saved first, because close may overwrite errno.
        int error = errno;
        ::close(fd);
        Fail("write", error);
    }
    if (::close(fd) != 0) Fail("write", errno);
    if (::rename(mTemp.c_str(), mPath.c_str()) != 0) Fail("replace", errno);
    mCommitted = true;
}

}  // namespace lumen
