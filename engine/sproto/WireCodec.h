// sproto: one struct to and from its wire bytes. A struct is a 16-bit field count, one 16-bit
// word per field (a small integer or boolean inline, a tag skip, or 0 for "in the data part"),
// then the data part: 32-bit length-prefixed blocks in field order. All little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sproto/Sproto.h"
#include "engine/sproto/Value.h"

namespace engine::sproto {

class WireCodec {
public:
    // Levels of structs in one message, the outermost included: what every peer accepts, and
    // a cycle or hostile bytes stop here instead of at the end of the stack.
    static constexpr int MAX_DEPTH = 64;
    // Whole reals from -2^63 up to (not including) 2^63 travel as integers.
    static bool WholeInteger(double d) {
        return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == static_cast<double>(static_cast<int64_t>(d));
    }

    // Fields missing from the value (or nil) are left out; names the type lacks are ignored.
    static std::string Encode(const Sproto::Type& type, const Value& message);
    // Unknown tags are skipped, so older schemas read newer messages.
    static Value Decode(const Sproto::Type& type, std::string_view bytes, size_t* used = nullptr);
};

}  // namespace engine::sproto
