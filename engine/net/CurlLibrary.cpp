/*
 * Loads libcurl into a function table on the first call of Curl and starts it there. The define
 * keeps the header's curl_* redirects out, as this code fills the table they go through.
 */
#define LUMEN_CURL_LIBRARY_SOURCE
#include "engine/net/CurlLibrary.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine::net {
namespace {

// The soname of Debian's libcurl (package libcurl4).
const char* CURL_LIBRARY_FILE = "libcurl.so.4";

std::atomic<bool> gLoaded{false};

constexpr const char* CURL_NAMES[] = {LUMEN_CURL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

CurlLibrary Load() {
    CurlLibrary lib;
    std::string why;
    if (!LoadTable(CURL_LIBRARY_FILE, CURL_NAMES, lib, &why)) throw std::runtime_error(why);
    if (lib.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
    // Set only after both steps succeed, so CurlLoaded can answer without loading anything.
    gLoaded = true;
    return lib;
}

}  // namespace

const CurlLibrary& Curl() {
    // Initialised once even with several threads calling; if Load throws, the next call tries
    // again.
    static const CurlLibrary lib = Load();
    return lib;
}

bool CurlLoaded() { return gLoaded.load(); }

}  // namespace engine::net
