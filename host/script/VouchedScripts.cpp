#include "host/script/VouchedScripts.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/asset/ZipReader.h"
#include "engine/core/Sha256Digest.h"
#include "host/core/AppConst.h"
#include "host/core/UtilLog.h"
#include "host/util/FolderLock.h"
#include "host/util/PackageKeys.h"

namespace lumen {
namespace fs = std::filesystem;
namespace {

const char* const LISTS[] = {"version.txt", "pversion.txt"};

// A regular file's bytes, up to `limit`; none when it is missing, unreadable or larger.
std::optional<std::string> ReadBounded(const std::string& path, size_t limit, bool& tooLarge) {
    tooLarge = false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that grew meanwhile is read to the size taken; one that shrank is refused below.
    if (static_cast<size_t>(in.gcount()) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

VouchedScripts::VouchedScripts(std::string folder) : mFolder(std::move(folder)) {
    for (const char* list : LISTS) {
        const std::string side = std::string(list) + SignedList::SUFFIX;
        bool tooLarge = false;
        auto text = ReadBounded(mFolder + side, SignedList::MAX_BYTES, tooLarge);
        std::string problem;
        if (!text) {
            problem = tooLarge ? side + " is too large" : side + " is missing";
        } else {
            try {
                SignedList parsed = SignedList::Parse(*text);
                if (parsed.VerifiedBy(PackageKeys::Keys())) {
                    mLists.push_back(std::move(parsed));
                    continue;
                }
                problem = side + " carries no valid signature by a key of this package";
            } catch (const std::invalid_argument& e) {
                problem = side + " is not a signed list: " + e.what();
            }
        }
        // The version list's side file says why nothing is vouched for; the patch list's is often
        // just absent.
        if (mNoList.empty()) mNoList = problem;
    }
}

const std::string* VouchedScripts::Wanted(const std::string& name) const {
    for (const SignedList& list : mLists)
        if (const std::string* sha = list.EntryFor(name)) return sha;
    return nullptr;
}

std::string VouchedScripts::Unvouched(const std::string& name) const {
    if (mLists.empty()) return "no signed list of the cache vouches for it (" + mNoList + ")";
    return "no signed list of the cache vouches for " + name;
}

std::string VouchedScripts::Refusal(const std::string& name, const std::string& bytes) const {
    for (const SignedList& list : mLists) {
        const std::string* wanted = list.EntryFor(name);
        if (!wanted) continue;
        const std::string sha = engine::Sha256Digest::Of(bytes);
        if (sha == *wanted) return {};
        return "its SHA-256 is " + sha + ", but " + list.file + SignedList::SUFFIX + " vouches for " + *wanted;
    }
    return Unvouched(name);
}

std::optional<std::string> VouchedScripts::PackagedCopy(const std::string& name) {
    const std::string archive = AppConst::ABZipPath();
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return std::nullopt;
    try {
        engine::ZipReader reader(archive);
        if (!reader.Find(name)) return std::nullopt;
        return reader.Read(name);
    } catch (const std::exception& e) {
        Util::LogError("Cannot read " + name + " from the package's " + archive + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> VouchedScripts::Read(const std::string& name) {
    const std::string path = mFolder + name;
    std::string refusal;
    bool tooLarge = false;
    // A name no list vouches for is never even read: it could lead anywhere.
    if (!Wanted(name)) {
        std::error_code ec;
        if (!fs::exists(path, ec)) return PackagedCopy(name);
        refusal = Unvouched(name);
    } else if (auto bytes = ReadBounded(path, MAX_BYTES, tooLarge)) {
        refusal = Refusal(name, *bytes);
        if (refusal.empty()) return bytes;
    } else if (tooLarge) {
        refusal = "it is larger than the " + std::to_string(MAX_BYTES >> 20) + " MiB a script bundle may have";
    } else {
        // Missing (removed at an earlier refusal, or never fetched): the package's copy, silently.
        return PackagedCopy(name);
    }
    auto copy = PackagedCopy(name);
    // Removed only while no update session (of any player on this data folder) holds the folder:
    // during one, the file may be the session's, stored before the list that will vouch for it.
    bool removed = false;
    if (Wanted(name)) {
        FolderLock lock(mFolder);
        std::error_code ec;
        if (lock.TryLock()) removed = fs::remove(path, ec);
    }
    Util::LogError("Refused script bundle " + path + ": " + refusal +
                   (copy ? "; the packaged copy runs instead" : "; the package has no copy of it") +
                   (removed ? " (the file is removed: the next version check fetches it again)" : ""));
    return copy;
}

}  // namespace lumen
