// sdl: SDL2 and SDL2_mixer, loaded when a window, a sound device or a WAV check first needs them.
// Linked, they and the libraries they pull in (X11, Wayland, PulseAudio, the sound decoders,
// some sixty in all) would be mapped and relocated at every start, headless runs included. Each
// table holds the functions the engine calls, looked up once; call them through the table:
// `sdl->SDL_InitSubSystem(...)`. SDL's own headers still give the types.
#pragma once
#include <string>

#include <SDL.h>

#include "engine/core/SharedLibrary.h"

namespace engine::sdl {

// clang-format off
#define LUMEN_SDL_FUNCTIONS(X) \
    X(SDL_InitSubSystem) \
    X(SDL_QuitSubSystem) \
    X(SDL_GetError) X(SDL_GetTicks64) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_CreateRenderer) X(SDL_DestroyRenderer) \
    X(SDL_CreateTexture) X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_RenderClear) X(SDL_RenderCopy) \
    X(SDL_RenderPresent) X(SDL_PollEvent) X(SDL_WaitEventTimeout) X(SDL_StartTextInput) X(SDL_StopTextInput) \
    X(SDL_RWFromConstMem) X(SDL_LoadWAV_RW) X(SDL_FreeWAV) X(SDL_SetHint) X(SDL_GetWindowSurface) \
    X(SDL_UpdateWindowSurfaceRects) X(SDL_ShowWindow) X(SDL_GL_ResetAttributes) X(SDL_GL_SetAttribute) \
    X(SDL_GL_CreateContext) X(SDL_GL_DeleteContext) X(SDL_GL_GetProcAddress) X(SDL_GL_SwapWindow) \
    X(SDL_GL_SetSwapInterval) X(SDL_GL_GetDrawableSize)
// clang-format on

struct Sdl {
    LUMEN_SDL_FUNCTIONS(LUMEN_LIBRARY_FUNCTION)
};

// The SDL2 table, loaded at the first call (from any thread); null when the library or one of
// its functions is missing, with the reason in `*why`.
const Sdl* LoadSdl(std::string* why = nullptr);

}  // namespace engine::sdl
