// asset: writes a zip archive whose bytes depend on nothing but the entries given: fixed entry
// times and attributes, entries in the order added. Packed resources keep their digest when
// their content does not change.
#pragma once
#include <string>
#include <vector>

namespace engine {

class ZipWriter {
public:
    // Deflate (level 6) unless told to store: already-compressed data (PNG, Ogg, bundles of
    // them) gains nothing from a second pass.
    void Add(std::string name, std::string bytes, bool compress = true);
    bool Has(const std::string& name) const;
    size_t size() const { return mEntries.size(); }
    // Writes the archive through a temporary file renamed into place; throws std::runtime_error
    // naming the file on failure.
    void Write(const std::string& path) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        bool compress;
    };
    std::vector<Entry> mEntries;
};

}  // namespace engine
