/*
 * Makes and checks Ed25519 signatures through functions looked up in libsodium at run time. Each
 * operation goes through SodiumLib, whose first successful call loads the library, fills the
 * function table and runs sodium_init; later calls reuse that table. A failed load throws from the
 * operation that needed it, Verify included, while a signature that does not match makes Verify
 * return false.
 */
#include "engine/core/Ed25519.h"

#include <stdexcept>

#include <sodium/core.h>
#include <sodium/crypto_sign.h>
#include <sodium/crypto_sign_ed25519.h>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libsodium (package libsodium23).
const char* SODIUM_LIBRARY_FILE = "libsodium.so.23";

struct Sodium {
#define LUMEN_SODIUM_FUNCTIONS(X) \
    X(crypto_sign_detached)       \
    X(crypto_sign_ed25519_sk_to_pk) X(crypto_sign_keypair) X(crypto_sign_verify_detached) X(sodium_init)
    LUMEN_SODIUM_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// Expanded from the same list as the struct's members, so names and function pointers keep the
// same order when a function is added.
constexpr const char* SODIUM_NAMES[] = {LUMEN_SODIUM_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

// The calls write straight into the fixed-size arrays, so a size that differs from libsodium's
// headers must fail the build.
static_assert(Ed25519::PUBLIC_KEY_SIZE == crypto_sign_PUBLICKEYBYTES);
static_assert(Ed25519::SECRET_KEY_SIZE == crypto_sign_SECRETKEYBYTES);
static_assert(Ed25519::SIGNATURE_SIZE == crypto_sign_BYTES);

Sodium LoadSodium() {
    Sodium lib;
    std::string why;
    if (!LoadTable(SODIUM_LIBRARY_FILE, SODIUM_NAMES, lib, &why)) throw std::runtime_error(why);
    // 1 when another part of the process started it first; both are fine.
    if (lib.sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    return lib;
}

const Sodium& SodiumLib() {
    // Initialised once even when threads race here; if LoadSodium throws, the next call tries
    // again.
    static const Sodium lib = LoadSodium();
    return lib;
}

}  // namespace

void Ed25519::MakeKeyPair(PublicKey& publicKey, SecretKey& secretKey) {
    if (SodiumLib().crypto_sign_keypair(publicKey.data(), secretKey.data()) != 0)
        throw std::runtime_error("cannot make an Ed25519 key pair");
}

Ed25519::Signature Ed25519::Sign(const std::string& message, const SecretKey& secretKey) {
    Signature signature;
    if (SodiumLib().crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                                         message.size(), secretKey.data()) != 0)
        throw std::runtime_error("cannot sign with Ed25519");
    return signature;
}

bool Ed25519::Verify(const std::string& message, const Signature& signature, const PublicKey& publicKey) {
    return SodiumLib().crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                                   message.size(), publicKey.data()) == 0;
}

Ed25519::PublicKey Ed25519::PublicKeyOf(const SecretKey& secretKey) {
    PublicKey publicKey;
    if (SodiumLib().crypto_sign_ed25519_sk_to_pk(publicKey.data(), secretKey.data()) != 0)
        throw std::runtime_error("not an Ed25519 secret key");
    return publicKey;
}

}  // namespace engine
