// asset: read access to a zip archive (libzip): entry names in archive order and whole entries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipReader {
public:
    // Opens the archive read-only; throws std::runtime_error naming the file when it cannot.
    explicit ZipReader(const std::string& path);
    // Opens an archive held in memory (bytes read and checked once, so nothing read later can
    // differ from them); `path` only names it in messages.
    ZipReader(const std::string& path, std::string bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The largest entry Read gives out.
    static constexpr uint64_t MAX_ENTRY_BYTES = 64 * 1024 * 1024;
    // Deflate packs at most about 1032 bytes into one; a claim beyond that is a lie.
    static constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

    // Throws std::runtime_error ("<what> claims N bytes: ...") when an entry's claimed size is
    // more than its compressed bytes can give, its compressed bytes more than the archive holds,
    // or the size more than `limit`: checked before any room is made for the entry.
    static void CheckClaim(const std::string& what, uint64_t size, uint64_t compressedSize, bool stored,
                           uint64_t archiveBytes, uint64_t limit);

    const std::string& path() const { return mPath; }
    size_t EntryCount() const { return mNames.size(); }
    const std::string& EntryName(size_t index) const { return mNames.at(index); }
    std::optional<size_t> Find(const std::string& name) const;
    // The whole entry, decompressed; throws when the archive is damaged.
    std::string Read(size_t index) const;
    std::string Read(const std::string& name) const;

private:
    void ReadNames();

    std::string mPath;
    std::string mBytes;  // the archive itself, when opened from memory
    uint64_t mArchiveBytes = 0;
    zip* mZip = nullptr;
    std::vector<std::string> mNames;
};

}  // namespace engine
