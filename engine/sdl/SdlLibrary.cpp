#include "engine/sdl/SdlLibrary.h"

#include <iterator>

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

#define LUMEN_SDL_NAME(name) #name,
#define LUMEN_SDL_ASSIGN(name) table.name = reinterpret_cast<decltype(table.name)>(slots[i++]);

constexpr const char* SDL_NAMES[] = {LUMEN_SDL_FUNCTIONS(LUMEN_SDL_NAME)};
constexpr const char* MIXER_NAMES[] = {LUMEN_MIXER_FUNCTIONS(LUMEN_SDL_NAME)};

struct LoadedSdl {
    Sdl table;
    std::string error;
    bool ok = false;
    LoadedSdl() {
        void* slots[std::size(SDL_NAMES)] = {};
        ok = LoadFunctions(SDL_LIBRARY_FILE, SDL_NAMES, slots, std::size(SDL_NAMES), &error);
        size_t i = 0;
        if (ok) { LUMEN_SDL_FUNCTIONS(LUMEN_SDL_ASSIGN) }
    }
};

struct LoadedMixer {
    Mixer table;
    std::string error;
    bool ok = false;
    LoadedMixer() {
        void* slots[std::size(MIXER_NAMES)] = {};
        ok = LoadFunctions(MIXER_LIBRARY_FILE, MIXER_NAMES, slots, std::size(MIXER_NAMES), &error);
        size_t i = 0;
        if (ok) { LUMEN_MIXER_FUNCTIONS(LUMEN_SDL_ASSIGN) }
    }
};

}  // namespace

const Sdl* LoadSdl(std::string* why) {
    static const LoadedSdl loaded;
    if (!loaded.ok && why) *why = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

const Mixer* LoadMixer(std::string* why) {
    if (!LoadSdl(why)) return nullptr;
    static const LoadedMixer loaded;
    if (!loaded.ok && why) *why = loaded.error;
    return loaded.ok ? &loaded.table : nullptr;
}

}  // namespace engine::sdl
