/*
 * Fills one table of FreeType functions on first use and shares it afterwards. Defined before the
 * include, or the header's FT_* macros would rewrite the names listed here.
 */
#define LUMEN_FREETYPE_LIBRARY_SOURCE
#include "engine/render/FreeTypeLibrary.h"

#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine::render {
namespace {

// The soname of Debian's FreeType (package libfreetype6).
const char* FREETYPE_LIBRARY_FILE = "libfreetype.so.6";

// Expanded from the list that declares the table's members, so both keep one order.
constexpr const char* FREETYPE_NAMES[] = {LUMEN_FREETYPE_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

FreeTypeLibrary Load() {
    FreeTypeLibrary lib;
    std::string why;
    if (!LoadTable(FREETYPE_LIBRARY_FILE, FREETYPE_NAMES, lib, &why)) throw std::runtime_error(why);
    return lib;
}

}  // namespace

const FreeTypeLibrary& FreeType() {
    // If Load throws, the static stays uninitialised and the next call tries again.
    static const FreeTypeLibrary lib = Load();
    return lib;
}

void PrefetchFreeType() { PrefetchLibrary(FREETYPE_LIBRARY_FILE); }

}  // namespace engine::render
