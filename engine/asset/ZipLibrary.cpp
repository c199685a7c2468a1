#define LUMEN_ZIP_LIBRARY_SOURCE
#include "engine/asset/ZipLibrary.h"

#include <atomic>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libzip (package libzip4).
const char* ZIP_LIBRARY_FILE = "libzip.so.4";

std::atomic<bool> gLoaded{false};

#define LUMEN_ZIP_NAME(name) #name,
#define LUMEN_ZIP_ASSIGN(name) lib.name = reinterpret_cast<decltype(lib.name)>(slots[i++]);
constexpr const char* ZIP_NAMES[] = {LUMEN_ZIP_FUNCTIONS(LUMEN_ZIP_NAME)};

ZipLibrary Load() {
    void* slots[std::size(ZIP_NAMES)] = {};
    std::string why;
    if (!LoadFunctions(ZIP_LIBRARY_FILE, ZIP_NAMES, slots, std::size(ZIP_NAMES), &why)) throw std::runtime_error(why);
    ZipLibrary lib;
    size_t i = 0;
    LUMEN_ZIP_FUNCTIONS(LUMEN_ZIP_ASSIGN)
    gLoaded = true;
    return lib;
}

}  // namespace

const ZipLibrary& Zip() {
    static const ZipLibrary lib = Load();
    return lib;
}

void PrefetchZipLibrary() { PrefetchLibrary(ZIP_LIBRARY_FILE); }

bool ZipLibraryLoaded() { return gLoaded.load(); }

}  // namespace engine
