// core: an MD5 digest fed in pieces, with libcrypto's functions loaded at run time (linked,
// libcrypto's load and relocation came before main at every start; libzip brings it into the
// process when an archive is first read anyway).
#pragma once
#include <cstddef>
#include <string>

namespace engine {

class Md5Digest {
public:
    // Throws std::runtime_error when libcrypto or one of its digest functions cannot be loaded.
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    void Update(const void* bytes, size_t count);
    // The digest of everything fed, as 32 lower-case hex digits; the end of this digest (feed no
    // more after it).
    std::string Hex();
    // Starts a new digest in the same context (cheaper than a new one, for many small files).
    void Restart();

    // The digest of `bytes`, as 32 lower-case hex digits.
    static std::string Of(const std::string& bytes);

private:
    void* mContext = nullptr;  // EVP_MD_CTX*
};

}  // namespace engine
