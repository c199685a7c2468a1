#define LUMEN_ZIP_LIBRARY_SOURCE
#include "engine/asset/ZipLibrary.h"

#include <atomic>
#include <future>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libzip (package libzip4).
const char* ZIP_LIBRARY_FILE = "libzip.so.4";

std::atomic<bool> gLoaded{false};

#define LUMEN_ZIP_NAME(name) #name,
#define LUMEN_ZIP_ASSIGN(name) result.lib.name = reinterpret_cast<decltype(result.lib.name)>(slots[i++]);
constexpr const char* ZIP_NAMES[] = {LUMEN_ZIP_FUNCTIONS(LUMEN_ZIP_NAME)};

struct Loaded {
    ZipLibrary lib;
    std::string error;  // empty when loaded
};

Loaded Load() {
    Loaded result;
    void* slots[std::size(ZIP_NAMES)] = {};
    if (!LoadFunctions(ZIP_LIBRARY_FILE, ZIP_NAMES, slots, std::size(ZIP_NAMES), &result.error)) return result;
    size_t i = 0;
    LUMEN_ZIP_FUNCTIONS(LUMEN_ZIP_ASSIGN)
    gLoaded = true;
    return result;
}

// One load per process: on the prefetch thread when a player asked for it, else in the first
// caller. A static future from std::async waits for its thread at exit.
std::once_flag gStart;
std::shared_future<Loaded> gLoad;

void Start(std::launch how) {
    std::call_once(gStart, [how] { gLoad = std::async(how, &Load).share(); });
}

}  // namespace

const ZipLibrary& Zip() {
    Start(std::launch::deferred);
    const Loaded& loaded = gLoad.get();
    if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
    return loaded.lib;
}

void PrefetchZipLibrary() {
    try {
        Start(std::launch::async);
    } catch (const std::system_error&) {
        // No thread to spare: the first archive loads it instead.
    }
}

bool ZipLibraryLoaded() { return gLoaded.load(); }

}  // namespace engine
