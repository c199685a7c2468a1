// util: the MD5 digest functions of libcrypto, loaded at run time like libzip (which brings
// libcrypto into the process anyway, see engine/asset/ZipLibrary.h): linked, libcrypto's load and
// relocation would come before main at every start.
#pragma once
#include <openssl/evp.h>

namespace lumen {

struct Md5Library {
#define LUMEN_MD5_FUNCTIONS(X)                                                                          \
    X(EVP_Digest) X(EVP_DigestFinal_ex) X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_MD_CTX_free) \
    X(EVP_MD_CTX_new) X(EVP_md5)
#define LUMEN_MD5_SLOT(name) decltype(&::name) name = nullptr;
    LUMEN_MD5_FUNCTIONS(LUMEN_MD5_SLOT)
#undef LUMEN_MD5_SLOT
};

// The loaded table. Throws std::runtime_error naming the library or function that is missing.
const Md5Library& Md5Functions();

}  // namespace lumen
