// fuzz: how much an input archive would make its reader inflate, read from its central
// directory the way a zip reader finds it (the last end record). A harness passes over inputs
// that would inflate past a bound it chooses, so that each input costs little and a short run
// covers the parsers: claims within what deflate can give are real work, not a fault, and the
// readers' refusals of larger ones stay fuzzed (a claim past the ratio is a lie, cheap to refuse).
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The bytes the archive's entries would honestly inflate to together (claims a reader refuses
// as impossible are left out).
inline uint64_t InflatedBytes(const uint8_t* data, size_t size) {
    constexpr uint64_t RATIO = 1032;  // what deflate packs into one byte at most
    if (size < 22) return 0;
    size_t end = size - 22;
    for (size_t back = 0; back <= 65535 + 22 && back <= size - 22; ++back) {
        end = size - 22 - back;
        if (Le32(data + end) == 0x06054b50) break;
        if (back == 65535 + 22 || back == size - 22) return 0;
    }
    uint64_t total = 0;
    const uint32_t count = Le16(data + end + 10);
    size_t at = Le32(data + end + 16);
    for (uint32_t i = 0; i < count && at + 46 <= size && Le32(data + at) == 0x02014b50; ++i) {
        const uint64_t packed = Le32(data + at + 20);
        const uint64_t inflated = Le32(data + at + 24);
        if (inflated <= packed * RATIO + 64) total += inflated;
        at += 46 + Le16(data + at + 28) + Le16(data + at + 30) + Le16(data + at + 32);
    }
    return total;
}

}  // namespace fuzz
