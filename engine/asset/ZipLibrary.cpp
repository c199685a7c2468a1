/*
 * Fills a table of libzip function pointers on first use and gives that same table to later
 * callers. The macro stands before the include so that the zip_* names keep their plain meaning
 * here.
 */
#define LUMEN_ZIP_LIBRARY_SOURCE
#include "engine/asset/ZipLibrary.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// The soname of Debian's libzip (package libzip4).
const char* ZIP_LIBRARY_FILE = "libzip.so.4";

std::atomic<bool> gLoaded{false};

constexpr const char* ZIP_NAMES[] = {LUMEN_ZIP_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

ZipLibrary Load() {
    ZipLibrary lib;
    std::string why;
    if (!LoadTable(ZIP_LIBRARY_FILE, ZIP_NAMES, lib, &why)) throw std::runtime_error(why);
    // Reached only when the table is complete; after a throw the static in Zip() stays unset and
    // the next call tries again.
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
