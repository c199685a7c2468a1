// util: the signed side file of an update file ("version.txt.sig" beside "version.txt", and the
// same for "pversion.txt" and "<version>/config.txt"). The MD5 lists stay as they are; the side
// file vouches for them with SHA-256 and Ed25519:
//   lumen-signed 1
//   file version.txt                    the file it vouches for, as the server names it
//   sha256 <64 hex>                     of that file's exact bytes
//   sequence <n>                        grows with every change; a player refuses a smaller one
//   expires 2027-02-01T00:00:00Z        optional; a player refuses it after that moment (UTC)
//   entry <64 hex> <name>               a listed file's SHA-256, in the list's order
//   signature <64 hex key> <128 hex>    Ed25519 over every byte before the first signature line
// Several signature lines (one per key) let a game move from one key to another.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ed25519.h"

namespace lumen {

class SignedList {
public:
    static inline const std::string SUFFIX = ".sig";
    // A side file longer than this is refused unread (a version list of 30,000 entries fits).
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;

    std::string file;
    std::string sha256;
    uint64_t sequence = 0;
    std::optional<int64_t> expires;                            // seconds since 1970 UTC
    std::vector<std::pair<std::string, std::string>> entries;  // name, SHA-256 hex

    // Throws std::invalid_argument with the reason when `text` is not a side file.
    static SignedList Parse(const std::string& text);
    // The signed part: the lines above the signatures.
    std::string Body() const;
    // Body and a signature line by each key.
    std::string Signed(const std::vector<engine::Ed25519::SecretKey>& keys) const;
    // Whether a signature of the parsed text by one of `trusted` verifies over its body.
    bool VerifiedBy(const std::vector<engine::Ed25519::PublicKey>& trusted) const;
    // The signed SHA-256 of a listed name; null when the list has none for it.
    const std::string* EntryFor(const std::string& name) const;

    // "2027-02-01T00:00:00Z" <-> seconds since 1970; nothing for any other text.
    static std::optional<int64_t> ParseTime(const std::string& text);
    static std::string TimeText(int64_t seconds);

private:
    std::string mBody;  // the exact signed bytes of a parsed file
    std::vector<std::pair<engine::Ed25519::PublicKey, engine::Ed25519::Signature>> mSignatures;
    std::unordered_map<std::string, size_t> mIndex;  // name -> entries index
};

}  // namespace lumen
