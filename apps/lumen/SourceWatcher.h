// lumen: watches a game's source tree for saved changes (inotify, every folder of the tree,
// folders made later included). Poll never blocks, so the frame loop asks it once a frame.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace lumen::player {

class SourceWatcher {
public:
    // Throws std::runtime_error when the tree cannot be watched.
    explicit SourceWatcher(const std::string& root);
    ~SourceWatcher();
    SourceWatcher(const SourceWatcher&) = delete;
    SourceWatcher& operator=(const SourceWatcher&) = delete;

    // The files changed since the last call ("Lua/View/Hello.lua"), without waiting.
    std::vector<std::string> Poll();

    // The most folders watched: a tree larger than this is refused rather than half watched.
    static constexpr size_t MAX_FOLDERS = 4096;

private:
    void Watch(const std::string& dir);
    int mFd = -1;
    std::string mRoot;
    std::map<int, std::string> mDirs;  // watch descriptor -> folder relative to the root
};

}  // namespace lumen::player
