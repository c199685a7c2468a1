#define LUMEN_CURL_LIBRARY_SOURCE
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace engine::net {
namespace {

// The soname of Debian's libcurl (package libcurl4).
const char* CURL_LIBRARY_FILE = "libcurl.so.4";

std::atomic<bool> gLoaded{false};

CurlLibrary Load() {
    // RTLD_LOCAL keeps its symbols out of the global scope, as for the other libraries loaded
    // at run time.
    void* handle = dlopen(CURL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        throw std::runtime_error(std::string("cannot load ") + CURL_LIBRARY_FILE + ": " + (e ? e : "unknown error"));
    }
    CurlLibrary lib;
#define LUMEN_CURL_LOAD(name)                                                                  \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));                     \
    if (!lib.name) throw std::runtime_error(std::string(CURL_LIBRARY_FILE) + " has no function " #name);
    LUMEN_CURL_FUNCTIONS(LUMEN_CURL_LOAD)
#undef LUMEN_CURL_LOAD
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
