#include "host/update/detail/CacheProbe.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Md5Digest.h"
#include "engine/core/WorkerThreads.h"
#include "host/util/UtilFile.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

constexpr size_t READ_BLOCK = 64 * 1024;
// Items a thread takes at once: few enough that the threads end together, enough that they
// rarely meet on the counter.
constexpr size_t CHUNK = 16;

fs::file_time_type WriteTime(const struct stat& st) {
    using namespace std::chrono;
    return file_clock::from_sys(sys_time<nanoseconds>(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)));
}

// One thread's buffer and digest, kept for all its files.
class Hasher {
public:
    // The file's MD5; false when any step failed (the caller then asks Util::md5file, whose
    // error names the file and the reason as everywhere else).
    bool Hash(int folder, const char* name, std::string& md5) {
        const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
        return fd >= 0 && HashOpen(fd, md5);
    }
    // The same for a file already open; closes it.
    bool HashOpen(int fd, std::string& md5) {
        bool ok = true;
        try {
            if (!mDigest) mDigest = std::make_unique<engine::Md5Digest>();
            mDigest->Restart();
            for (;;) {
                const ssize_t got = ::read(fd, mBuffer.get(), READ_BLOCK);
                if (got > 0) {
                    mDigest->Update(mBuffer.get(), static_cast<size_t>(got));
                } else if (got == 0) {
                    break;
                } else if (errno != EINTR) {
                    ok = false;
                    break;
                }
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (::close(fd) != 0) ok = false;
        if (ok) md5 = mDigest->Hex();
        return ok;
    }

private:
    std::unique_ptr<unsigned char[]> mBuffer{new unsigned char[READ_BLOCK]};
    std::unique_ptr<engine::Md5Digest> mDigest;
};

void HashOrFail(CacheProbe::Item& item, bool hashed) {
    item.found = CacheProbe::Found::Hashed;
    if (hashed) return;
    try {
        item.md5 = Util::md5file(item.path);
    } catch (...) {
        item.error = std::current_exception();
    }
}

void Look(int folder, size_t nameAt, CacheProbe::Item& item, const std::optional<fs::file_time_type>& vouchedUntil,
          Hasher& hasher) {
    const char* name = item.path.c_str() + nameAt;
    struct stat st {};
    if (!item.listed || !vouchedUntil) {
        // Hashed if it is a file: one lookup, opened without waiting (a pipe is no file).
        const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return HashOrFail(item, hasher.HashOpen(fd, item.md5));
            ::close(fd);
            item.found = CacheProbe::Found::Missing;
            return;
        }
        // Not there, or there and unreadable: which one, the stat below says.
    }
    // Followed like any path: a link to a file is that file.
    if (::fstatat(folder, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) {
        item.found = CacheProbe::Found::Missing;
        return;
    }
    if (item.listed && vouchedUntil && (*vouchedUntil == fs::file_time_type::max() || WriteTime(st) <= *vouchedUntil)) {
        item.found = CacheProbe::Found::Vouched;
        return;
    }
    HashOrFail(item, hasher.Hash(folder, name, item.md5));
}

int OpenFolder(const std::string& folder) {
#ifdef O_PATH
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

// A table of descriptors of the calling thread's own (a copy), so that the threads' opens and
// closes do not all queue on the process's one table lock, nor their lookups from the folder on
// the folder's one reference count: a third less time for 10,000 files on 13 cores. Best effort;
// the copy ends with the thread. Only for threads of this file, which open nothing others use.
void UnshareDescriptors() {
#ifdef __linux__
    ::unshare(CLONE_FILES);
#endif
}

}  // namespace

size_t CacheProbe::Threads(size_t items) {
    return std::clamp<size_t>(items / ITEMS_PER_THREAD, 1, std::min(MAX_THREADS, engine::WorkerThreads::UsableCores()));
}

void CacheProbe::Run(const std::string& folder, std::vector<Item>& items, std::optional<fs::file_time_type> vouchedUntil) {
    if (items.empty()) return;
    // Names are looked up from the folder, not walked from the root each time (without the
    // folder, whole paths are).
    const int dir = OpenFolder(folder);
    const int base = dir >= 0 ? dir : AT_FDCWD;
    std::atomic<size_t> next{0};
    auto work = [&] {
        Hasher hasher;
        for (;;) {
            const size_t from = next.fetch_add(CHUNK, std::memory_order_relaxed);
            if (from >= items.size()) return;
            for (size_t i = from; i < std::min(items.size(), from + CHUNK); ++i) {
                Item& item = items[i];
                const bool relative = dir >= 0 && item.path.size() > folder.size() && item.path.rfind(folder, 0) == 0;
                Look(relative ? base : AT_FDCWD, relative ? folder.size() : 0, item, vouchedUntil, hasher);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < Threads(items.size()); ++t) {
        try {
            helpers.emplace_back([&work] {
                engine::WorkerThreads::MarkBackground();
                UnshareDescriptors();
                work();
            });
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work
        }
    }
    work();
    for (auto& t : helpers) t.join();
    if (dir >= 0) ::close(dir);
}

}  // namespace lumen
