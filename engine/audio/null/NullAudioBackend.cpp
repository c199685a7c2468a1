/*
 * Imitates playback by storing an end time for each voice and comparing it with the unscaled clock
 * when asked.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/asset/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float) {
    int id = mNext++;
    // A 2 second clip started at 10.0 ends at 12.0.
    mVoices[id] = {loop ? -1.0 : Time::unscaledTime() + clip.length()};
    return id;
}

bool NullAudioBackend::IsPlaying(int voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end()) return false;
    if (it->second.end >= 0 && Time::unscaledTime() >= it->second.end) {
        mVoices.erase(it);
        return false;
    }
    return true;
}

}  // namespace engine
