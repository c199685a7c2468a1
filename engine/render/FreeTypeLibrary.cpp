#define LUMEN_FREETYPE_LIBRARY_SOURCE
#include "engine/render/FreeTypeLibrary.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/SharedLibrary.h"

namespace engine::render {
namespace {

// The soname of Debian's FreeType (package libfreetype6).
const char* FREETYPE_LIBRARY_FILE = "libfreetype.so.6";

#define LUMEN_FREETYPE_NAME(name) #name,
#define LUMEN_FREETYPE_ASSIGN(name) lib.name = reinterpret_cast<decltype(lib.name)>(slots[i++]);
constexpr const char* FREETYPE_NAMES[] = {LUMEN_FREETYPE_FUNCTIONS(LUMEN_FREETYPE_NAME)};

FreeTypeLibrary Load() {
    void* slots[std::size(FREETYPE_NAMES)] = {};
    std::string why;
    if (!LoadFunctions(FREETYPE_LIBRARY_FILE, FREETYPE_NAMES, slots, std::size(FREETYPE_NAMES), &why))
        throw std::runtime_error(why);
    FreeTypeLibrary lib;
    size_t i = 0;
    LUMEN_FREETYPE_FUNCTIONS(LUMEN_FREETYPE_ASSIGN)
    return lib;
}

}  // namespace

const FreeTypeLibrary& FreeType() {
    static const FreeTypeLibrary lib = Load();
    return lib;
}

void PrefetchFreeType() { PrefetchLibrary(FREETYPE_LIBRARY_FILE); }

}  // namespace engine::render
