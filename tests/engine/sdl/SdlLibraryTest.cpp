/*
 * Checks that SDL2 and its mixer are loaded at run time through tables of function pointers, each
 * library mapped only when its own table is asked for. The first test follows one process from
 * nothing mapped, through SDL, to the mixer, so its steps cannot be reordered. The second asks the
 * loader underneath for things that do not exist and reads the reason it gives. It opens SDL2
 * itself, so it has to run after the first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SharedLibrary.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/sdl/SdlMixerLibrary.h"
#include "support/Mapped.h"
#include "support/WavBytes.h"

namespace {

using testsupport::Mapped;

// One test, in order: nothing of SDL is in the process until the first table is asked for.
TEST(SdlLibraryTest, SdlIsMappedOnlyWhenFirstAskedForAndThenWorks) {
    EXPECT_FALSE(Mapped("libSDL2-2.0")) << "SDL2 came with the program instead of at its first use";
    EXPECT_FALSE(Mapped("libSDL2_mixer"));
    std::string why;
    const engine::sdl::Sdl* sdl = engine::sdl::LoadSdl(&why);
    ASSERT_NE(sdl, nullptr) << why;
    EXPECT_TRUE(Mapped("libSDL2-2.0"));
    EXPECT_FALSE(Mapped("libSDL2_mixer")) << "the mixer and its decoders load only with a sound device";
    EXPECT_EQ(engine::sdl::LoadSdl(), sdl) << "loaded once";

    // The table reaches the real library: SDL reads a WAV and rejects junk with a reason.
    std::string wav = testsupport::WavBytes(0.1f);
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream whether or not the load succeeds, so nothing is left to
    // free on failure. The stream reads the string's own memory, which must live until the call
    // returns.
    ASSERT_NE(
        sdl->SDL_LoadWAV_RW(sdl->SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &format, &buffer, &length),
        nullptr)
        << sdl->SDL_GetError();
    EXPECT_EQ(format.freq, 8000);
    EXPECT_EQ(format.channels, 1);
    // SDL allocated the samples, so SDL must free them.
    sdl->SDL_FreeWAV(buffer);
    std::string junk = "RIFF not a sound";
    EXPECT_EQ(sdl->SDL_LoadWAV_RW(sdl->SDL_RWFromConstMem(junk.data(), static_cast<int>(junk.size())), 1, &format, &buffer,
                                  &length),
              nullptr);
    EXPECT_STRNE(sdl->SDL_GetError(), "");

    const engine::sdl::Mixer* mixer = engine::sdl::LoadMixer(&why);
    ASSERT_NE(mixer, nullptr) << why;
    EXPECT_TRUE(Mapped("libSDL2_mixer"));
}

TEST(SdlLibraryTest, AMissingLibraryOrFunctionIsNamedInTheReason) {
    struct Cases {
        const char* file;
        const char* function;
        const char* expected;
    } cases[] = {
        {"libno-such-library-lumen.so.0", "SDL_Init", "cannot load libno-such-library-lumen.so.0"},
        {"libSDL2-2.0.so.0", "SDL_NoSuchFunctionLumen", "libSDL2-2.0.so.0 has no function SDL_NoSuchFunctionLumen"},
    };
    // One name and one slot per call, so a failure can only come from that library or function.
    for (const auto& c : cases) {
        void* slot = nullptr;
        std::string why;
        EXPECT_FALSE(engine::LoadFunctions(c.file, &c.function, &slot, 1, &why)) << c.file;
        // Searches for the text instead of comparing it whole, leaving room for further detail in
        // the reason.
        EXPECT_NE(why.find(c.expected), std::string::npos) << why;
    }
}

}  // namespace
