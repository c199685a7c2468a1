// core: a SHA-256 digest fed in pieces, from the same run-time-loaded libcrypto as Md5Digest: the
// digest signed update lists vouch for files with, where MD5 no longer resists a made collision.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Sha256Digest {
public:
    static constexpr size_t SIZE = 32;

    // Throws std::runtime_error when libcrypto or one of its digest functions cannot be loaded.
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void Update(const void* bytes, size_t count);
    // The digest of everything fed; the end of this digest (feed no more after it).
    std::array<uint8_t, SIZE> Bytes();
    // The same as 64 lower-case hex digits.
    std::string Hex();

    // The digest of `bytes`, as 64 lower-case hex digits.
    static std::string Of(const std::string& bytes);

private:
    void* mContext = nullptr;  // EVP_MD_CTX*
};

}  // namespace engine
