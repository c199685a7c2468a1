// audio: playback on the machine's audio device through SDL2_mixer (loaded when a device opens).
#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {
namespace sdl {
struct Sdl;
struct Mixer;
}  // namespace sdl

class SdlAudioBackend : public AudioBackend {
public:
    // Null when no audio device can be opened.
    static std::unique_ptr<SdlAudioBackend> TryOpen();
    ~SdlAudioBackend() override;

    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
    const char* Name() const override { return "sdl"; }

private:
    SdlAudioBackend(const sdl::Sdl& sdl, const sdl::Mixer& mix) : mSdl(sdl), mMix(mix) {}
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    std::map<const AudioClip*, Mix_Chunk*> mChunks;  // decoded once per clip
    std::map<int, int> mVoiceChannel;                // voice id -> mixer channel
    int mNext = 1;
    const sdl::Sdl& mSdl;  // SDL2 and the mixer, loaded by TryOpen
    const sdl::Mixer& mMix;
};

}  // namespace engine
