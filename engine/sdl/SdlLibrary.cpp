/*
 * Opens SDL2 and its mixer at run time and fills one function table for each. A load runs on the
 * first call and its outcome is kept, so a failure is not tried again and later callers get the
 * same reason.
 */
#include "engine/sdl/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"
#include "engine/sdl/SdlMixerLibrary.h"

namespace engine::sdl {
namespace {

#ifdef __ANDROID__
constexpr const char* SDL_LIBRARY_FILE = "libSDL2.so";
constexpr const char* MIXER_LIBRARY_FILE = "libSDL2_mixer.so";
#else
constexpr const char* SDL_LIBRARY_FILE = "libSDL2-2.0.so.0";
constexpr const char* MIXER_LIBRARY_FILE = "libSDL2_mixer-2.0.so.0";
#endif

// Made from the same list as the table's members, so the two stay in step.
constexpr const char* SDL_NAMES[] = {LUMEN_SDL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};
constexpr const char* MIXER_NAMES[] = {LUMEN_MIXER_FUNCTIONS(LUMEN_LIBRARY_FUNCTION_NAME)};

// A table loaded once, with why it could not be.
template <class Table>
struct Loaded {
    // Must stay declared above ok: members are initialised in declaration order, and LoadTable
    // fills both table and error while ok is being initialised.
    Table table;
    std::string error;
    bool ok = false;
    template <size_t N>
    Loaded(const char* file, const char* const (&names)[N]) : ok(LoadTable(file, names, table, &error)) {}
};

}  // namespace

const Sdl* LoadSdl(std::string* why) {
    static const Loaded<Sdl> loaded(SDL_LIBRARY_FILE, SDL_NAMES);
    if (!loaded.ok && why) *why = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

const Mixer* LoadMixer(std::string* why) {
    // Without SDL2 the mixer is not tried, and the reason passed on is SDL2's.
    if (!LoadSdl(why)) return nullptr;
    static const Loaded<Mixer> loaded(MIXER_LIBRARY_FILE, MIXER_NAMES);
    if (!loaded.ok && why) *why = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace engine::sdl
