// audio: the silent backend. A voice plays for its clip's length of real time (forever when
// looping), so game logic that waits for a sound behaves as with a device.
#pragma once
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override { mVoices.erase(voice); }
    bool IsPlaying(int voice) override;
    void SetVolume(int, float) override {}
    const char* Name() const override { return "null"; }

private:
    struct Voice {
        double end;  // unscaled time at which it ends; negative = loops
    };
    std::map<int, Voice> mVoices;
    int mNext = 1;
};

}  // namespace engine
