// util: background music through one looping source, sound effects at points in space, and the
// player's two sound switches from the persistent preferences.
#pragma once
#include <map>
#include <string>

#include "engine/asset/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "host/core/Manager.h"

namespace lumen {

class SoundManager : public Manager {
public:
    // Caches the clip under `key` unless something is cached there already or the clip is none.
    void Add(const std::string& key, engine::Object* value);
    engine::AudioClip* Get(const std::string& key);
    // The cached clip, or the built-in resource at `path` (cached when found).
    engine::AudioClip* LoadAudioClip(const std::string& path);

    bool CanPlayBackSound();
    bool CanPlaySoundEffect();
    void PlayBacksound(const std::string& name, bool canPlay);
    void Play(engine::AudioClip* clip, engine::Vector3 position);

    // The music player; none until the manager's first frame.
    engine::AudioSource* audio() const { return mAudio.Get(); }

    static inline const std::string BACK_SOUND_KEY = "Lumen_BackSound";
    static inline const std::string SOUND_EFFECT_KEY = "Lumen_SoundEffect";

protected:
    void Start() override;

private:
    engine::Ref<engine::AudioSource> mAudio;
    std::map<std::string, engine::Ref<engine::Object>> mSounds;
};

}  // namespace lumen
