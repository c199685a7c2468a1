// sdl: the SDL2_mixer table, loaded like SDL2 itself (see SdlLibrary.h).
#pragma once
#include <string>

#include <SDL_mixer.h>

#include "engine/sdl/SdlLibrary.h"

namespace engine::sdl {

// clang-format off
#define LUMEN_MIXER_FUNCTIONS(X) \
    X(Mix_OpenAudio) \
    X(Mix_CloseAudio) \
    X(Mix_Init) X(Mix_Quit) X(Mix_AllocateChannels) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_PlayChannelTimed) \
    X(Mix_HaltChannel) X(Mix_Playing) X(Mix_Volume)
// clang-format on

struct Mixer {
    LUMEN_MIXER_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// The SDL2_mixer table (SDL2's is loaded first, the mixer needs it); null, with the reason in
// `*why`, when either library is missing.
const Mixer* LoadMixer(std::string* why = nullptr);

}  // namespace engine::sdl
