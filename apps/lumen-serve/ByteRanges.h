// lumen-serve: which bytes of a file a Range field asks for. One part follows nginx's rules
// exactly, so a client that resumes against lumen-serve meets what it meets at scale; several
// parts are bounded (at most MAX_PARTS, together no more than the file), as a server that can
// be left running must be.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumen::serve {

class ByteRanges {
public:
    static constexpr size_t MAX_PARTS = 16;

    struct Part {
        uint64_t first;  // inclusive
        uint64_t last;   // inclusive
    };
    enum class Answer {
        Whole,          // 200 with the whole file: no usable Range (or one nginx ignores)
        Partial,        // 206 with `parts`
        Unsatisfiable,  // 416 with "bytes */size"
    };

    // The answer for a Range field of a file of `size` bytes; `parts` holds the parts of a
    // partial answer, in the order asked.
    static Answer Parse(std::string_view field, uint64_t size, std::vector<Part>& parts);
};

}  // namespace lumen::serve
