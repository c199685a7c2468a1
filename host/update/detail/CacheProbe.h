// update (inside): what a cache folder holds for the entries of a version list, looked at on all
// cores: whether each file is there, whether the installed list still vouches for it, and
// otherwise its MD5. Each thread keeps one read buffer and one digest for all its files and
// names them relative to the folder, so the work per file is a stat, and for a file that is
// hashed an open, its reads and a close.
#pragma once
#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumen {

class CacheProbe {
public:
    enum class Found {
        Missing,  // no regular file there (nothing, a folder, a device ...)
        Vouched,  // the installed list gives the wanted digest and was written after the file
        Hashed,   // read: `md5` holds its digest, or `error` why it could not be read
    };
    struct Item {
        std::string path;     // the folder + the name
        bool listed = false;  // the installed list gives the digest wanted
        Found found = Found::Missing;
        std::string md5;
        std::exception_ptr error;  // the failure Util::md5file reports for this file
    };

    // Looks at every item; `path` of each begins with `folder`. A listed file is vouched for when
    // it was last written no later than `vouchedUntil` (file_time_type::max(): whenever), never
    // when it is empty.
    static void Run(const std::string& folder, std::vector<Item>& items,
                    std::optional<std::filesystem::file_time_type> vouchedUntil);

    // Threads that look at `items` files at once: the cores this process may run on, within bounds.
    static size_t Threads(size_t items);
    static constexpr size_t MAX_THREADS = 16;
    static constexpr size_t ITEMS_PER_THREAD = 32;
};

}  // namespace lumen
