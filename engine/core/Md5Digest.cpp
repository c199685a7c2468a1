/*
 * Computes MD5 digests through libcrypto functions found at run time. The first call to Lib loads
 * the function table and Md5 fetches the algorithm once; all digests share both. A digest takes
 * any number of Update calls, then one Hex, and needs Restart before it is fed again.
 */
#include "engine/core/Md5Digest.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libcrypto (package libssl3).
const char* CRYPTO_LIBRARY_FILE = "libcrypto.so.3";

struct Crypto {
// One list produces both the struct's members and MD5_NAMES, so the two stay in the same order.
// Add a new function here only.
#define LUMEN_MD5_FUNCTIONS(X) \
    X(EVP_DigestFinal_ex)      \
    X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_MD_fetch) X(EVP_md5)
    LUMEN_MD5_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

constexpr const char* MD5_NAMES[] = {LUMEN_MD5_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

Crypto Load() {
    Crypto lib;
    std::string why;
    if (!LoadTable(CRYPTO_LIBRARY_FILE, MD5_NAMES, lib, &why)) throw std::runtime_error(why);
    return lib;
}

const Crypto& Lib() {
    // Initialised once even when threads race. If Load throws, the static stays unset and the next
    // call tries again.
    static const Crypto lib = Load();
    return lib;
}

EVP_MD_CTX* Context(void* p) { return static_cast<EVP_MD_CTX*>(p); }

// The provider's MD5, looked up once: a digest started from EVP_md5() looks it up again under the
// library's lock each time, which many threads hashing small files wait on. Kept for the process.
const EVP_MD* Md5() {
    static const EVP_MD* md = [] {
        const Crypto& lib = Lib();
        const EVP_MD* fetched = lib.EVP_MD_fetch(nullptr, "MD5", nullptr);
        // Falls back to the built-in method when the fetch gives null.
        return fetched ? fetched : lib.EVP_md5();
    }();
    return md;
}

}  // namespace

Md5Digest::Md5Digest() {
    const Crypto& lib = Lib();
    mContext = lib.EVP_MD_CTX_new();
    if (!mContext || lib.EVP_DigestInit_ex(Context(mContext), Md5(), nullptr) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
        if (mContext) lib.EVP_MD_CTX_free(Context(mContext));
        throw std::runtime_error("cannot start an MD5 digest");
    }
}

Md5Digest::~Md5Digest() {
    if (mContext) Lib().EVP_MD_CTX_free(Context(mContext));
}

void Md5Digest::Update(const void* bytes, size_t count) {
    // An empty piece never reaches the library, so a null pointer with count 0 is fine.
    if (count > 0 && Lib().EVP_DigestUpdate(Context(mContext), bytes, count) != 1)
        throw std::runtime_error("MD5 digest update failed");
}

std::string Md5Digest::Hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (Lib().EVP_DigestFinal_ex(Context(mContext), digest, &length) != 1)
        throw std::runtime_error("MD5 digest final failed");
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: 0x3F becomes "3" then "f".
        out.push_back(DIGITS[digest[i] >> 4]);
        out.push_back(DIGITS[digest[i] & 0x0F]);
    }
    return out;
}

void Md5Digest::Restart() {
    if (Lib().EVP_DigestInit_ex(Context(mContext), Md5(), nullptr) != 1)
        throw std::runtime_error("cannot start an MD5 digest");
}

std::string Md5Digest::Of(const std::string& bytes) {
    Md5Digest digest;
    digest.Update(bytes.data(), bytes.size());
    return digest.Hex();
}

}  // namespace engine
