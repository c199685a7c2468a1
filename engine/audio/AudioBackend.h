// audio: playback of clips through sources. A backend plays voices: the SDL2_mixer one on a real
// audio device, the null one (headless runs, tests) keeps time without making a sound.
#pragma once
#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip; answers a voice id (0 when it could not be played).
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual const char* Name() const = 0;

    // The process backend: SDL2_mixer when a device opens and `headless` is false, else null.
    static void Initialize(bool headless);
    static AudioBackend& Current();
    static void Shutdown();
};

}  // namespace engine
