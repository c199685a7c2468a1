/*
 * The names to look up and the fields to fill come from one macro list, so both have the same
 * order. Load gets the addresses into an array by name and then copies them into the fields one
 * after another.
 */
#include "host/util/Md5Library.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace lumen {
namespace {

// The soname of Debian's libcrypto (package libssl3).
const char* CRYPTO_LIBRARY_FILE = "libcrypto.so.3";

#define LUMEN_MD5_NAME(name) #name,
// This relies on the locals lib, slots and i of Load; slot 0 goes to EVP_Digest, the first in the
// list.
#define LUMEN_MD5_ASSIGN(name) lib.name = reinterpret_cast<decltype(lib.name)>(slots[i++]);
constexpr const char* MD5_NAMES[] = {LUMEN_MD5_FUNCTIONS(LUMEN_MD5_NAME)};

Md5Library Load() {
    void* slots[std::size(MD5_NAMES)] = {};
    std::string why;
    if (!engine::LoadFunctions(CRYPTO_LIBRARY_FILE, MD5_NAMES, slots, std::size(MD5_NAMES), &why))
        throw std::runtime_error(why);
    Md5Library lib;
    size_t i = 0;
    LUMEN_MD5_FUNCTIONS(LUMEN_MD5_ASSIGN)
    return lib;
}

}  // namespace

const Md5Library& Md5Functions() {
    // The language runs this once even with several threads calling; if Load throws, the next call
    // tries again.
    static const Md5Library lib = Load();
    return lib;
}

}  // namespace lumen
