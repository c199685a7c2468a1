#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/asset/AudioClip.h"
#include "engine/core/Debug.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend());
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : mChunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    auto it = mChunks.find(&clip);
    if (it != mChunks.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) Debug::LogWarning("Cannot decode sound " + clip.name() + ": " + Mix_GetError());
    mChunks[&clip] = chunk;
    return chunk;
}

int SdlAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    int id = mNext++;
    mVoiceChannel[id] = channel;
    return id;
}

void SdlAudioBackend::Stop(int voice) {
    auto it = mVoiceChannel.find(voice);
    if (it == mVoiceChannel.end()) return;
    Mix_HaltChannel(it->second);
    mVoiceChannel.erase(it);
}

bool SdlAudioBackend::IsPlaying(int voice) {
    auto it = mVoiceChannel.find(voice);
    if (it == mVoiceChannel.end()) return false;
    if (!Mix_Playing(it->second)) {
        mVoiceChannel.erase(it);
        return false;
    }
    return true;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    auto it = mVoiceChannel.find(voice);
    if (it != mVoiceChannel.end())
        Mix_Volume(it->second, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace engine
