/*
 * Reports which paths under a source tree have changed, using one inotify descriptor with a watch
 * per folder. The constructor watches the root and the folders below it; Poll drains the queued
 * events, turns each into a path relative to the root through mDirs, and adds watches for folders
 * that appear later.
 */
#include "SourceWatcher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lumen::player {

namespace {
// IN_CLOSE_WRITE reports a file once its writer is done, and IN_MOVED_TO catches editors that save
// by renaming a temporary file into place. IN_CREATE is also what reveals a new folder.
constexpr uint32_t EVENTS = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM;
}

SourceWatcher::SourceWatcher(const std::string& root) : mRoot(fs::absolute(root).lexically_normal().string()) {
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd < 0) throw std::runtime_error(std::string("cannot watch files: ") + std::strerror(errno));
    // The iterator below does not yield the root itself.
    Watch("");
    for (auto it = fs::recursive_directory_iterator(mRoot); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_directory()) Watch(fs::relative(it->path(), mRoot).generic_string());
}

SourceWatcher::~SourceWatcher() {
    // Closing the descriptor drops its watches too.
    if (mFd >= 0) close(mFd);
}

void SourceWatcher::Watch(const std::string& dir) {
    if (mDirs.size() >= MAX_FOLDERS) throw std::runtime_error(mRoot + " has more than 4096 folders to watch");
    std::string path = dir.empty() ? mRoot : mRoot + "/" + dir;
    int wd = inotify_add_watch(mFd, path.c_str(), EVENTS);
    if (wd < 0) throw std::runtime_error("cannot watch " + path + ": " + std::strerror(errno));
    // A folder already watched yields the same descriptor, so renaming it inside the tree replaces
    // its entry here.
    mDirs[wd] = dir;
}

std::vector<std::string> SourceWatcher::Poll() {
    // The set merges repeats: a new file's create and close events give one path.
    std::set<std::string> changed;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        ssize_t n = read(mFd, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more now
        for (char* p = buffer; p < buffer + n;) {
            auto* e = reinterpret_cast<struct inotify_event*>(p);
            // Records vary in length, since len counts the name with its padding.
            p += sizeof(struct inotify_event) + e->len;
            auto dir = mDirs.find(e->wd);
            if (dir == mDirs.end() || e->len == 0) continue;
            std::string name = e->name;
            // Editors' swap and backup files are no change of the game.
            if (name.empty() || name[0] == '.' || name.back() == '~' || name.ends_with(".swp")) continue;
            std::string rel = dir->second.empty() ? name : dir->second + "/" + name;
            if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO))) {
                try {
                    Watch(rel);
                } catch (const std::exception&) {
                    // Gone again before it could be watched: its removal shows up as a change.
                }
            }
            changed.insert(rel);
        }
    }
    return {changed.begin(), changed.end()};
}

}  // namespace lumen::player
