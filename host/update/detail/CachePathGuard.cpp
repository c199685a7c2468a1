#include "host/update/detail/CachePathGuard.h"

#include <system_error>

namespace lumen {
namespace fs = std::filesystem;

namespace {

bool IsAbsoluteName(const std::string& name) {
    if (name[0] == '/' || name[0] == '\\') return true;
    return name.size() >= 2 && name[1] == ':';  // a drive letter
}

// True when `path` lies below `root` (not root itself).
bool IsBelow(const fs::path& root, const fs::path& path) {
    fs::path rel = path.lexically_relative(root);
    if (rel.empty()) return false;
    auto first = rel.begin();
    return first != rel.end() && *first != ".." && *first != ".";
}

}  // namespace

CachePathGuard::CachePathGuard(std::string root) : mRoot(std::move(root)), mNormalRoot(fs::path(mRoot).lexically_normal()) {}

std::optional<std::string> CachePathGuard::Resolve(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
    if (IsAbsoluteName(name) || name.find("..") != std::string::npos) return std::nullopt;
    // Without ".." and a root, a name can only fail to go below the folder by naming the folder
    // itself (".", "./").
    if (name.find_first_not_of("./\\") == std::string::npos) return std::nullopt;
    for (size_t from = 0; from <= name.size();) {
        size_t end = name.find_first_of("/\\", from);
        if (end == std::string::npos) end = name.size();
        if (end - from > MAX_NAME_PART) return std::nullopt;
        from = end + 1;
    }
    std::string joined = mRoot + name;
    // The file itself may be a link: it is replaced or removed, never written through. A folder
    // on the way may be a link that leads out, and is checked once per folder.
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos && !FolderInside(name.substr(0, slash))) return std::nullopt;
    return joined;
}

bool CachePathGuard::FolderInside(const std::string& folder) {
    auto known = mFolders.find(folder);
    if (known != mFolders.end()) return known->second;
    std::error_code ec;
    if (!mRealRoot) {
        fs::path real = fs::weakly_canonical(mNormalRoot, ec);
        mRealRoot = ec ? mNormalRoot : real;
    }
    fs::path real = fs::weakly_canonical(fs::path(mRoot + folder), ec);
    bool inside = !ec && IsBelow(*mRealRoot, real);
    mFolders.emplace(folder, inside);
    return inside;
}

}  // namespace lumen
