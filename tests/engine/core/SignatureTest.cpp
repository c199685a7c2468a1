// SHA-256 and Ed25519 against the published test vectors (FIPS 180-2, RFC 8032 section 7.1),
// through the run-time-loaded libcrypto and libsodium.
#include <gtest/gtest.h>

#include "engine/core/Ed25519.h"
#include "engine/core/Sha256Digest.h"

namespace {

// Turns published hex strings into byte arrays, which the tests below hand to the digest and
// signature calls and compare with their results. Two digits make one byte, so "9d" becomes 157.
// The string needs at least 2 * N digits: when they run out, stoi throws on the empty piece
// instead of leaving zeros, and digits beyond that are ignored.
template <size_t N>
std::array<uint8_t, N> FromHex(const std::string& hex) {
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return out;
}

TEST(Sha256DigestTest, KnownDigestsAndPiecesAgree) {
    EXPECT_EQ(engine::Sha256Digest::Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(engine::Sha256Digest::Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string million(1000000, 'a');
    engine::Sha256Digest pieces;
    // 4099 is 3 more than a multiple of SHA-256's 64-byte block, so the pieces start at shifting
    // offsets within a block. There are 243 full pieces and a last one of 3943 bytes, which min
    // keeps inside the string.
    for (size_t at = 0; at < million.size(); at += 4099)
        pieces.Update(million.data() + at, std::min<size_t>(4099, million.size() - at));
    EXPECT_EQ(pieces.Hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

struct Vector {
    const char* seed;
    const char* publicKey;
    // Raw bytes, not hex like the other fields: "\x72" is a message of one byte.
    std::string message;
    const char* signature;
};

TEST(Ed25519Test, SignsAndVerifiesTheRfcVectorsAndRejectsAnyChange) {
    const Vector vectors[] = {
        {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe2465"
         "5141438e7a100b"},
        {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "\x72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb0"
         "0d291612bb0c00"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.publicKey);
        // libsodium's secret key is the seed followed by the public key.
        auto secret = FromHex<64>(std::string(v.seed) + v.publicKey);
        auto publicKey = FromHex<32>(v.publicKey);
        auto expected = FromHex<64>(v.signature);
        EXPECT_EQ(engine::Ed25519::PublicKeyOf(secret), publicKey);
        // Ed25519 signatures are deterministic, so the result can be compared byte for byte.
        EXPECT_EQ(engine::Ed25519::Sign(v.message, secret), expected);
        EXPECT_TRUE(engine::Ed25519::Verify(v.message, expected, publicKey));
        EXPECT_FALSE(engine::Ed25519::Verify(v.message + "x", expected, publicKey));
        auto flipped = expected;
        // Changes a single bit in a copy; expected stays intact for the other checks.
        flipped[10] ^= 1;
        EXPECT_FALSE(engine::Ed25519::Verify(v.message, flipped, publicKey));
    }
    engine::Ed25519::PublicKey a, b;
    engine::Ed25519::SecretKey sa, sb;
    engine::Ed25519::MakeKeyPair(a, sa);
    engine::Ed25519::MakeKeyPair(b, sb);
    EXPECT_NE(a, b);
    auto signature = engine::Ed25519::Sign("list", sa);
    EXPECT_TRUE(engine::Ed25519::Verify("list", signature, a));
    // The same message and signature that pass with a must fail with b, so a signature is tied to
    // its key pair.
    EXPECT_FALSE(engine::Ed25519::Verify("list", signature, b));
}

}  // namespace
