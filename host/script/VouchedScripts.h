// script: what the script loaders may run when the package carries update keys (PackageKeys). A
// script bundle or file taken from the cache folder is read once, into memory, and runs only when
// its SHA-256 is the one a signed list of the cache gives for its name ("version.txt.sig", then
// "pversion.txt.sig", each signed by a key of the package): what runs is exactly what was
// checked, however the file changes later. A refused file is one error line naming it and the
// reason; the package's own copy (inside the read-only "abfile.zip") then runs in its place when
// the package has one. While no update session holds the folder, the refused file is removed, so
// the next version check fetches the vouched one again.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/util/SignedList.h"

namespace lumen {

class VouchedScripts {
public:
    // A script bundle larger than this is refused unread.
    static constexpr size_t MAX_BYTES = 64 * 1024 * 1024;

    // Reads and checks the signed lists of `folder` (ends in "/").
    explicit VouchedScripts(std::string folder);

    // The bytes to run for `name`, a file of the folder as the lists name it: the file's own
    // when they are vouched for, otherwise the package's copy; none when neither is there.
    std::optional<std::string> Read(const std::string& name);
    // Why `bytes` may not run as `name` (naming the list that says so); empty when vouched for.
    std::string Refusal(const std::string& name, const std::string& bytes) const;
    // The signed SHA-256 of `name`; null when no valid list of the folder vouches for it.
    const std::string* Wanted(const std::string& name) const;

    // The entry `name` of the package's archive; none when the package has none.
    static std::optional<std::string> PackagedCopy(const std::string& name);

private:
    std::string Unvouched(const std::string& name) const;

    std::string mFolder;
    std::vector<SignedList> mLists;
    std::string mNoList;  // why no list vouches for anything, when none is valid
};

}  // namespace lumen
