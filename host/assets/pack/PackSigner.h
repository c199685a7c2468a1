// assets/pack: the signing of a build's update files. With signing keys, each of the server
// configuration, the version list and the patch list gets a side file "<file>.sig" (SignedList)
// signed by every key, and the application package lists the keys its player trusts in
// StreamingAssets/UpdateKeys.txt. A side file's sequence is the previous build's (read from the
// output folder) while what it vouches for is unchanged, one more when that changed, and at least
// the sequence asked for: it only grows, and an unchanged build gives the same bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ed25519.h"

namespace lumen::pack {

struct SignOptions {
    std::vector<std::string> keyFiles;    // secret keys (lumen-pack keygen), each signs
    std::vector<std::string> trustFiles;  // further public keys the package trusts (rotation)
    std::optional<uint64_t> sequence;     // the least sequence number to use
    std::optional<int64_t> expires;       // seconds since 1970 UTC
};

class PackSigner {
public:
    // Reads the keys; throws PackError naming a key file that cannot be read or is no key.
    explicit PackSigner(const SignOptions& options);

    bool signing() const { return !mSecret.empty(); }
    // The public keys the package trusts: the signing keys' and the trusted ones, each once.
    const std::vector<engine::Ed25519::PublicKey>& trusted() const { return mTrusted; }

    // Writes `file`.sig beside `file`, vouching for its bytes and, for a list, for the SHA-256 of
    // each listed name's file in `folder`; `name` is how the server names it ("version.txt",
    // "1.0.0/config.txt"). Answers the side file's text.
    std::string Sign(const std::filesystem::path& file, const std::string& name, const std::filesystem::path* folder) const;

    // Writes StreamingAssets/UpdateKeys.txt of `app` (or removes a stale one when not signing).
    void WritePackageKeys(const std::filesystem::path& streaming) const;
    // Removes the side file of `file` left by an earlier signed build.
    static void RemoveSide(const std::filesystem::path& file);

    // Makes a key pair: `file` (the secret key, readable by its owner only) and `file`.pub.
    // Throws std::runtime_error when `file` exists or cannot be written.
    static void KeyGen(const std::string& file);
    // "2027-02-01", "2027-02-01T00:00:00Z" or "+30d" (days from now); nothing for other text.
    static std::optional<int64_t> ParseExpiry(const std::string& text);

private:
    std::vector<engine::Ed25519::SecretKey> mSecret;
    std::vector<engine::Ed25519::PublicKey> mTrusted;
    SignOptions mOptions;
};

}  // namespace lumen::pack
