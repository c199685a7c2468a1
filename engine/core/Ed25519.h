// core: Ed25519 signatures (libsodium, loaded at run time on first use like libcrypto: a player
// whose game ships no update key never maps it). Signed update metadata is made and checked
// with these.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Ed25519 {
public:
    static constexpr size_t PUBLIC_KEY_SIZE = 32;
    static constexpr size_t SECRET_KEY_SIZE = 64;  // libsodium's form: the seed, then the public key
    static constexpr size_t SIGNATURE_SIZE = 64;

    using PublicKey = std::array<uint8_t, PUBLIC_KEY_SIZE>;
    using SecretKey = std::array<uint8_t, SECRET_KEY_SIZE>;
    using Signature = std::array<uint8_t, SIGNATURE_SIZE>;

    // A fresh key pair from the system's random source. The functions below throw
    // std::runtime_error when libsodium cannot be loaded.
    static void MakeKeyPair(PublicKey& publicKey, SecretKey& secretKey);
    static Signature Sign(const std::string& message, const SecretKey& secretKey);
    static bool Verify(const std::string& message, const Signature& signature, const PublicKey& publicKey);
    // The public half kept inside a secret key.
    static PublicKey PublicKeyOf(const SecretKey& secretKey);
};

}  // namespace engine
