/*
 * Plays clips on the audio device through SDL2_mixer, mapping its own voice ids to mixer channels.
 * A clip is decoded the first time it is played and its chunk is kept until the backend is
 * destroyed. Opening can fail at several steps, and each failure gives null so that the caller can
 * pick another backend.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <algorithm>

#include "engine/asset/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/sdl/SdlMixerLibrary.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::TryOpen() {
    // SDL2 and the mixer (with its decoders) are loaded by the first device that opens.
    const sdl::Mixer* mixer = sdl::LoadMixer();
    if (!mixer) return nullptr;
    const sdl::Sdl& sdl = *sdl::LoadSdl();
    const sdl::Mixer& mix = *mixer;
    if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (mix.Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Balances the SDL_InitSubSystem above, as no destructor will run to do it.
        sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix.Mix_Init(MIX_INIT_OGG);
    // At most 32 sounds play at once; while all channels are busy, Play returns 0.
    mix.Mix_AllocateChannels(32);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(sdl, mix));
}

// The order matters: channels are halted before their chunks are freed, and chunks are freed
// before the mixer closes.
SdlAudioBackend::~SdlAudioBackend() {
    const sdl::Sdl& sdl = mSdl;
    const sdl::Mixer& mix = mMix;
    mix.Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : mChunks) mix.Mix_FreeChunk(chunk);
    mix.Mix_CloseAudio();
    mix.Mix_Quit();
    sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    const sdl::Sdl& sdl = mSdl;
    const sdl::Mixer& mix = mMix;
    auto it = mChunks.find(&clip);
    if (it != mChunks.end()) return it->second;
    SDL_RWops* rw = sdl.SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
    // The 1 makes the mixer close rw itself, whether or not decoding works.
    Mix_Chunk* chunk = rw ? mix.Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) Debug::LogWarning("Cannot decode sound " + clip.name() + ": " + sdl.SDL_GetError());
    // A failed decode is stored as null too, so a bad clip is tried and warned about only once.
    mChunks[&clip] = chunk;
    return chunk;
}

int SdlAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    const sdl::Mixer& mix = mMix;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // The first -1 takes any free channel, the loop count is -1 for endless or 0 for once, and the
    // last -1 sets no time limit.
    int channel = mix.Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0) return 0;
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
    mix.Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    int id = mNext++;
    mVoiceChannel[id] = channel;
    return id;
}

void SdlAudioBackend::Stop(int voice) {
    const sdl::Mixer& mix = mMix;
    auto it = mVoiceChannel.find(voice);
    if (it == mVoiceChannel.end()) return;
    mix.Mix_HaltChannel(it->second);
    mVoiceChannel.erase(it);
}

bool SdlAudioBackend::IsPlaying(int voice) {
    const sdl::Mixer& mix = mMix;
    auto it = mVoiceChannel.find(voice);
    if (it == mVoiceChannel.end()) return false;
    if (!mix.Mix_Playing(it->second)) {
        mVoiceChannel.erase(it);
        return false;
    }
    return true;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    const sdl::Mixer& mix = mMix;
    auto it = mVoiceChannel.find(voice);
    if (it != mVoiceChannel.end())
        mix.Mix_Volume(it->second, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace engine
