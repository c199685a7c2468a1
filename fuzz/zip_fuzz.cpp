// Archive extraction (abfile.zip and patch archives): whatever the archive holds, nothing may
// land outside the destination folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "host/update/Zip.h"
#include "FuzzDir.h"

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& root, const fs::path& p) {
    auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

[[noreturn]] void Escaped(const fs::path& p) {
    std::fprintf(stderr, "extraction put %s outside the destination\n", p.c_str());
    std::abort();
}

// Every file under `area` must be under `dest`, and no link may point out of `dest`.
void CheckContained(const fs::path& area, const fs::path& dest) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(area, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == dest) continue;
        if (!Inside(dest, p) && !Inside(p, dest)) Escaped(p);
        if (it->is_symlink()) {
            fs::path target = fs::read_symlink(p, ec);
            if (!Inside(dest, target.is_absolute() ? target : p.parent_path() / target)) Escaped(p);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string archive = fuzz::WriteScratch("fuzz.zip", data, size);
    fs::path area = fuzz::ScratchDir() / "area";
    fs::path dest = area / "deep" / "dest";
    std::error_code ec;
    fs::remove_all(area, ec);
    fs::create_directories(dest, ec);
    try {
        lumen::Zip::UnZipDirectory(archive, dest.string() + "/", {}, 4096);  // callers pass the folder with its "/"
    } catch (const std::exception&) {
    }
    CheckContained(area, dest);
    fs::remove_all(dest, ec);
    fs::create_directories(dest, ec);
    try {
        lumen::Zip::UnZipFile(archive, dest.string() + "/", 4096);
    } catch (const std::exception&) {
    }
    CheckContained(area, dest);
    fs::remove_all(area, ec);
    return 0;
}
