#define LUMEN_CURL_LIBRARY_SOURCE
#include "engine/net/CurlLibrary.h"

#include <atomic>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine::net {
namespace {

// The soname of Debian's libcurl (package libcurl4).
const char* CURL_LIBRARY_FILE = "libcurl.so.4";

std::atomic<bool> gLoaded{false};

#define LUMEN_CURL_NAME(name) #name,
#define LUMEN_CURL_ASSIGN(name) lib.name = reinterpret_cast<decltype(lib.name)>(slots[i++]);
constexpr const char* CURL_NAMES[] = {LUMEN_CURL_FUNCTIONS(LUMEN_CURL_NAME)};

CurlLibrary Load() {
    void* slots[std::size(CURL_NAMES)] = {};
    std::string why;
    if (!LoadFunctions(CURL_LIBRARY_FILE, CURL_NAMES, slots, std::size(CURL_NAMES), &why)) throw std::runtime_error(why);
    CurlLibrary lib;
    size_t i = 0;
    LUMEN_CURL_FUNCTIONS(LUMEN_CURL_ASSIGN)
    if (lib.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
    gLoaded = true;
    return lib;
}

}  // namespace

const CurlLibrary& Curl() {
    static const CurlLibrary lib = Load();
    return lib;
}

bool CurlLoaded() { return gLoaded.load(); }

}  // namespace engine::net
