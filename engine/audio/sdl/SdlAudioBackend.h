// audio: playback on the machine's audio device through SDL2_mixer.
#pragma once
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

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
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    std::map<const AudioClip*, Mix_Chunk*> mChunks;  // decoded once per clip
    std::map<int, int> mVoiceChannel;               // voice id -> mixer channel
    int mNext = 1;
};

}  // namespace engine
