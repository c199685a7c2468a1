#include "host/update/detail/FileSync.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/WorkerThreads.h"

namespace lumen {
namespace {

// Past a handful of files, several flushes in flight let the disk commit them together.
constexpr size_t FILES_PER_THREAD = 16;
constexpr unsigned MAX_THREADS = 8;

void SyncPath(const std::string& path, bool folder, bool skipMissing = false) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0 && skipMissing && errno == ENOENT) return;
    if (fd < 0) throw std::runtime_error("Cannot sync " + path + ": " + std::strerror(errno));
    int rc = folder ? ::fsync(fd) : ::fdatasync(fd);
    int error = errno;
    ::close(fd);
    // A file system that cannot flush a folder (some answer EINVAL) keeps its entries anyway.
    if (rc != 0 && !(folder && error == EINVAL))
        throw std::runtime_error("Cannot sync " + path + ": " + std::strerror(error));
}

}  // namespace

void FileSync::SyncFolder(const std::string& folder) { SyncPath(folder, true); }

bool FileSync::Sync(const std::vector<std::string>& files, const std::string& root, const std::atomic<bool>* cancel,
                    Missing missing) {
    const bool skipMissing = missing == Missing::Skip;
    auto cancelled = [cancel] { return cancel && cancel->load(); };
    // The files, on a few threads.
    size_t threads = std::min<size_t>(
        {MAX_THREADS, engine::WorkerThreads::UsableCores(), (files.size() + FILES_PER_THREAD - 1) / FILES_PER_THREAD});
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::exception_ptr failure;
    auto work = [&] {
        for (size_t i; (i = next++) < files.size();) {
            if (cancelled()) return;
            try {
                SyncPath(files[i], false, skipMissing);
            } catch (...) {
                std::lock_guard guard(lock);
                if (!failure) failure = std::current_exception();
                next = files.size();
                return;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&work] {
            engine::WorkerThreads::MarkBackground();
            work();
        });
    work();
    for (auto& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
    if (cancelled()) return false;

    // Then each folder that holds one, and the folders above it up to the root: a folder made
    // by this update is an entry of its parent.
    namespace fs = std::filesystem;
    const fs::path top = fs::path(root).lexically_normal().parent_path();
    std::set<std::string> folders;
    for (const std::string& file : files) {
        for (fs::path folder = fs::path(file).lexically_normal().parent_path(); !folder.empty();
             folder = folder.parent_path()) {
            if (!folders.insert(folder.string()).second) break;
            if (folder == top || folder == folder.parent_path()) break;
        }
    }
    if (files.empty()) folders.insert(top.string());
    for (const std::string& folder : folders) {
        if (cancelled()) return false;
        SyncPath(folder, true, skipMissing);
    }
    return true;
}

}  // namespace lumen
