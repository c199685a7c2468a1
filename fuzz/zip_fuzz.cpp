// Archive extraction (abfile.zip and patch archives): whatever the archive holds, nothing may
// land outside the destination folder. The archive is read from memory (as the packaged
// archive's stream) and from a file in the scratch folder (as a patch archive), and what it
// unpacks lands in the scratch folder, in memory where the machine has /dev/shm.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include "FuzzDir.h"
#include "ZipClaims.h"
#include "host/update/Zip.h"

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& root, const fs::path& p) {
    auto rel = p.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// Together the entries inflate to at most this: each byte unpacked is a byte written, and a
// short run would write gigabytes and cover little else.
constexpr uint64_t MAX_INFLATED = 256 * 1024;

[[noreturn]] void Escaped(const fs::path& p) {
    std::fprintf(stderr, "extraction put %s outside the destination\n", p.c_str());
    std::abort();
}

// Every file under `area` must be under `dest`, and no link may point out of `dest`. Answers
// whether anything besides the two folders is there.
bool CheckContained(const fs::path& area, const fs::path& dest) {
    std::error_code ec;
    bool written = false;
    for (auto it = fs::recursive_directory_iterator(area, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == dest || p == dest.parent_path()) continue;
        written = true;
        if (!Inside(dest, p) && !Inside(p, dest)) Escaped(p);
        if (it->is_symlink()) {
            fs::path target = fs::read_symlink(p, ec);
            if (!Inside(dest, target.is_absolute() ? target : p.parent_path() / target)) Escaped(p);
        }
    }
    return written;
}

// The change times of the three folders: a file made anywhere in them (or a folder made to
// hold one) changes one, so an extraction that leaves all three as they were wrote nothing.
struct Stamps {
    struct timespec area {
    }, deep{}, dest{};
    bool operator==(const Stamps& o) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return same(area, o.area) && same(deep, o.deep) && same(dest, o.dest);
    }
};

Stamps Stamp(const fs::path& area, const fs::path& dest) {
    Stamps s;
    struct stat st {};
    if (stat(area.c_str(), &st) == 0) s.area = st.st_mtim;
    if (stat(dest.parent_path().c_str(), &st) == 0) s.deep = st.st_mtim;
    if (stat(dest.c_str(), &st) == 0) s.dest = st.st_mtim;
    return s;
}

// After an extraction: checks what it wrote and empties the destination for the next one.
// Most inputs unpack nothing and leave the folders as they were.
void Settle(const fs::path& area, const fs::path& dest, const Stamps& before) {
    if (Stamp(area, dest) == before) return;
    std::error_code ec;
    if (CheckContained(area, dest)) fs::remove_all(area, ec);
    fs::create_directories(dest, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz::InflatedBytes(data, size) > MAX_INFLATED) return -1;
    static const fs::path area = fuzz::ScratchDir() / "area";
    static const fs::path dest = area / "deep" / "dest";
    static const bool made = fs::create_directories(dest);
    (void)made;
    Stamps before = Stamp(area, dest);
    try {
        std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        lumen::Zip::UnZipDirectory(stream, dest.string() + "/", {}, 4096);  // callers pass the folder with its "/"
    } catch (const std::exception&) {
    }
    Settle(area, dest, before);
    const std::string archive = fuzz::WriteScratch("fuzz.zip", data, size);
    before = Stamp(area, dest);
    try {
        lumen::Zip::UnZipFile(archive, dest.string() + "/", 4096);
    } catch (const std::exception&) {
    }
    Settle(area, dest, before);
    return 0;
}
