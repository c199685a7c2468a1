/*
 * Computes SHA-256 with OpenSSL's EVP functions, looked up in libcrypto at run time. The first
 * digest fills a function table that later ones share, while each object owns its own context
 * until it is destroyed. Call Update as often as needed, then Bytes or Hex once, since either one
 * finishes the context.
 */
#include "engine/core/Sha256Digest.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libcrypto (package libssl3), as Md5Digest loads it.
const char* SHA_LIBRARY_FILE = "libcrypto.so.3";

// Members and names come from the same list because LoadTable copies addresses by position; a
// separate list in another order would put functions behind the wrong pointers.
struct ShaCrypto {
#define LUMEN_SHA256_FUNCTIONS(X) \
    X(EVP_DigestFinal_ex) X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_sha256)
    LUMEN_SHA256_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

constexpr const char* SHA256_NAMES[] = {LUMEN_SHA256_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

ShaCrypto LoadSha() {
    ShaCrypto lib;
    std::string why;
    if (!LoadTable(SHA_LIBRARY_FILE, SHA256_NAMES, lib, &why)) throw std::runtime_error(why);
    return lib;
}

const ShaCrypto& ShaLib() {
    // Initialised once, even with several threads; if loading throws, the next call tries again.
    static const ShaCrypto lib = LoadSha();
    return lib;
}

EVP_MD_CTX* ShaContext(void* p) { return static_cast<EVP_MD_CTX*>(p); }

}  // namespace

Sha256Digest::Sha256Digest() {
    const ShaCrypto& lib = ShaLib();
    mContext = lib.EVP_MD_CTX_new();
    if (!mContext || lib.EVP_DigestInit_ex(ShaContext(mContext), lib.EVP_sha256(), nullptr) != 1) {
        // The destructor does not run when a constructor throws, so the context is released here.
        if (mContext) lib.EVP_MD_CTX_free(ShaContext(mContext));
        throw std::runtime_error("cannot start a SHA-256 digest");
    }
}

Sha256Digest::~Sha256Digest() {
    if (mContext) ShaLib().EVP_MD_CTX_free(ShaContext(mContext));
}

void Sha256Digest::Update(const void* bytes, size_t count) {
    if (count > 0 && ShaLib().EVP_DigestUpdate(ShaContext(mContext), bytes, count) != 1)
        throw std::runtime_error("SHA-256 digest update failed");
}

std::array<uint8_t, Sha256Digest::SIZE> Sha256Digest::Bytes() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (ShaLib().EVP_DigestFinal_ex(ShaContext(mContext), digest, &length) != 1 || length != SIZE)
        throw std::runtime_error("SHA-256 digest final failed");
    std::array<uint8_t, SIZE> out;
    for (size_t i = 0; i < SIZE; ++i) out[i] = digest[i];
    return out;
}

std::string Sha256Digest::Hex() {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Bytes()) {
        // High half first: 0xA7 gives 10 and 7, so "a7".
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 0x0F]);
    }
    return out;
}

std::string Sha256Digest::Of(const std::string& bytes) {
    Sha256Digest digest;
    digest.Update(bytes.data(), bytes.size());
    return digest.Hex();
}

}  // namespace engine
