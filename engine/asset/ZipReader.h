// asset: read access to a zip archive (libzip): entry names in archive order and whole entries.
#pragma once
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipReader {
public:
    // Opens the archive read-only; throws std::runtime_error naming the file when it cannot.
    explicit ZipReader(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::string& path() const { return mPath; }
    size_t EntryCount() const { return mNames.size(); }
    const std::string& EntryName(size_t index) const { return mNames.at(index); }
    std::optional<size_t> Find(const std::string& name) const;
    // The largest entry Read takes; a bigger claim is a damaged archive.
    static constexpr uint64_t MAX_ENTRY = 256u << 20;
    // The whole entry, decompressed; throws when the archive is damaged.
    std::string Read(size_t index) const;
    std::string Read(const std::string& name) const;

private:
    std::string mPath;
    zip* mZip = nullptr;
    std::vector<std::string> mNames;
};

}  // namespace engine
