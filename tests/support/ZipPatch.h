// Test helper: makes a zip entry claim another uncompressed size than it has, in its local
// header and in the central directory, the way a hostile or damaged archive does.
#pragma once
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace testsupport {

inline void PutLe32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Returns the archive bytes with `entry` claiming `claimed` bytes.
inline std::string ClaimEntrySize(std::string bytes, const std::string& entry, uint32_t claimed) {
    int patched = 0;
    for (size_t at = 0; at + 46 <= bytes.size(); ++at) {
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, entry.size(), entry) == 0) {
            PutLe32(bytes, at + 22, claimed);
            ++patched;
        } else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, entry.size(), entry) == 0) {
            PutLe32(bytes, at + 24, claimed);
            ++patched;
        }
    }
    if (patched != 2) throw std::runtime_error("ClaimEntrySize: entry " + entry + " not found in both headers");
    return bytes;
}

}  // namespace testsupport
