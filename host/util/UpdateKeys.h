// util: the Ed25519 keys of signed updates as text. A game's package lists the public keys its
// player trusts in StreamingAssets/UpdateKeys.txt, one "ed25519 <64 hex digits>" line each
// ("#" starts a comment); lumen-pack keygen writes the secret key as
// "lumen-ed25519-secret-key <128 hex digits>" and its public line into FILE.pub.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ed25519.h"

namespace lumen {

class UpdateKeys {
public:
    static inline const std::string FILE_NAME = "UpdateKeys.txt";

    // The public keys of a keys file or a FILE.pub, in their order, each once; throws
    // std::invalid_argument naming the line that is not a key.
    static std::vector<engine::Ed25519::PublicKey> ParsePublic(const std::string& text);
    static std::string PublicLine(const engine::Ed25519::PublicKey& key);
    // A secret key file's key; throws std::invalid_argument when the text holds none.
    static engine::Ed25519::SecretKey ParseSecret(const std::string& text);
    static std::string SecretText(const engine::Ed25519::SecretKey& key);

    static std::string Hex(const uint8_t* bytes, size_t count);
    // Exactly 2 * count hex digits (either case) into `out`; false otherwise.
    static bool FromHex(const std::string& text, uint8_t* out, size_t count);
};

}  // namespace lumen
