#include "ByteRanges.h"

#include <limits>

#include <strings.h>

namespace lumen::serve {
namespace {

void SkipSpaces(std::string_view s, size_t& at) {
    while (at < s.size() && s[at] == ' ') ++at;
}

bool IsDigit(std::string_view s, size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; }

// Digits at `at` into `out`; false past what an offset holds.
bool ReadNumber(std::string_view s, size_t& at, uint64_t& out) {
    constexpr uint64_t MAX = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    out = 0;
    while (IsDigit(s, at)) {
        const uint64_t digit = static_cast<uint64_t>(s[at++] - '0');
        if (out > (MAX - digit) / 10) return false;
        out = out * 10 + digit;
    }
    return true;
}

}  // namespace

// The steps and their answers are nginx's range filter's: a part past the end is dropped, a
// part that starts at 0 of an empty file (or asks for no bytes from 0) serves the whole file,
// and a field with no part left is unsatisfiable.
ByteRanges::Answer ByteRanges::Parse(std::string_view field, uint64_t size, std::vector<Part>& parts) {
    parts.clear();
    if (field.size() < 7 || strncasecmp(field.data(), "bytes=", 6) != 0) return Answer::Whole;
    size_t at = 6;
    uint64_t total = 0;
    for (;;) {
        uint64_t start = 0, end = 0;
        bool suffix = false;
        SkipSpaces(field, at);
        bool open = false;
        if (at < field.size() && field[at] != '-') {
            if (!IsDigit(field, at) || !ReadNumber(field, at, start)) return Answer::Unsatisfiable;
            SkipSpaces(field, at);
            if (at >= field.size() || field[at++] != '-') return Answer::Unsatisfiable;
            SkipSpaces(field, at);
            if (at >= field.size() || field[at] == ',') {
                end = size;
                open = true;
            }
        } else {
            suffix = true;
            ++at;
        }
        if (!open) {
            if (!IsDigit(field, at) || !ReadNumber(field, at, end)) return Answer::Unsatisfiable;
            SkipSpaces(field, at);
            if (at < field.size() && field[at] != ',') return Answer::Unsatisfiable;
            if (suffix) {
                start = end < size ? size - end : 0;
                end = size - 1;
            }
            end = end >= size ? size : end + 1;
        }
        if (start < end) {
            parts.push_back({start, end - 1});
            total += end - start;
            if (parts.size() > MAX_PARTS) return Answer::Unsatisfiable;
        } else if (start == 0) {
            parts.clear();
            return Answer::Whole;
        }
        if (at >= field.size() || field[at++] != ',') break;
    }
    if (parts.empty()) return Answer::Unsatisfiable;
    // Parts that overlap could repeat the file without end.
    if (total > size) {
        parts.clear();
        return Answer::Unsatisfiable;
    }
    return Answer::Partial;
}

}  // namespace lumen::serve
