/*
 * Walks a folder tree, following links to folders, and lists its files in a fixed order.
 */
#include "host/assets/pack/detail/SourceFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace lumen::pack {

std::vector<std::string> SourceFiles(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            // Skipping the entry alone would still descend into a hidden folder.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).generic_string());
    }
    // Directory iteration order is unspecified; sorting makes equal trees list equally.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace lumen::pack
