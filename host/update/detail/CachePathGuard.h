// update: names from server lists and archives are paths relative to the cache folder; this keeps
// them there.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace lumen {

class CachePathGuard {
public:
    // The longest part of a name kept: the file system holds 255 bytes, and a file is written
    // under its name with a temporary suffix first.
    static constexpr size_t MAX_NAME_PART = 200;

    // root ends in "/"; names are joined to it by plain concatenation.
    explicit CachePathGuard(std::string root);

    // root + name, or nothing when the name is empty, absolute (also "C:..." and "\..."),
    // contains "..", has a part longer than MAX_NAME_PART, or would land outside root on disk
    // (through a folder link already there).
    std::optional<std::string> Resolve(const std::string& name);
    bool IsSafe(const std::string& name) { return Resolve(name).has_value(); }

    static std::optional<std::string> Resolve(const std::string& root, const std::string& name) {
        return CachePathGuard(root).Resolve(name);
    }
    static bool IsSafe(const std::string& root, const std::string& name) { return Resolve(root, name).has_value(); }

private:
    bool FolderInside(const std::string& folder);

    std::string mRoot;
    std::filesystem::path mNormalRoot;
    std::optional<std::filesystem::path> mRealRoot;  // found on first need
    std::unordered_map<std::string, bool> mFolders;  // folder part of a name -> inside
};

}  // namespace lumen
