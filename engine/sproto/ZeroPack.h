// sproto: the zero-packing of the wire. The message is padded to whole 8-byte words; each word
// becomes a tag byte (bit i set: byte i is not zero) and its non-zero bytes. Tag 0xFF is
// followed by a count N and (N + 1) words copied as they are, for runs of dense words.
#pragma once
#include <string>
#include <string_view>

namespace engine::sproto {

class ZeroPack {
public:
    static std::string Pack(std::string_view bytes);
    // Throws SprotoError for truncated input. The result keeps the padding zeros.
    static std::string Unpack(std::string_view packed);
};

}  // namespace engine::sproto
