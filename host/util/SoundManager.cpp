/*
 * Background music runs through one audio source, fetched once in Start, while sound effects are
 * played at points in space without it. Clips for the music come from a cache keyed by path that
 * is filled on first use, so a repeated request skips the resource load. The two sound switches
 * are read from the preferences whenever they are asked for. Effects check theirs here; for music
 * the caller passes the decision in as `canPlay`.
 */
#include "host/util/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "host/util/UtilScript.h"

namespace lumen {

void SoundManager::Start() { mAudio = gameObject()->GetComponent<engine::AudioSource>(); }

void SoundManager::Add(const std::string& key, engine::Object* value) {
    auto it = mSounds.find(key);
    // An entry whose reference has gone empty does not count as cached and is overwritten below.
    if (it != mSounds.end() && it->second) return;
    if (engine::IsNull(value)) return;
    mSounds[key] = value;
}

engine::AudioClip* SoundManager::Get(const std::string& key) {
    auto it = mSounds.find(key);
    return it == mSounds.end() ? nullptr : dynamic_cast<engine::AudioClip*>(it->second.Get());
}

engine::AudioClip* SoundManager::LoadAudioClip(const std::string& path) {
    if (engine::AudioClip* cached = Get(path)) return cached;
    auto* clip = engine::Resources::Load<engine::AudioClip>(path);
    // A failed load is not cached, since Add turns null away, so the next request tries again.
    Add(path, clip);
    return clip;
}

// A player who has never set the switch gets the default 1, which means on.
bool SoundManager::CanPlayBackSound() { return engine::PlayerPrefs::GetInt(BACK_SOUND_KEY, 1) == 1; }

bool SoundManager::CanPlaySoundEffect() { return engine::PlayerPrefs::GetInt(SOUND_EFFECT_KEY, 1) == 1; }

void SoundManager::PlayBacksound(const std::string& name, bool canPlay) {
    engine::AudioSource* player = mAudio.Get();
    engine::AudioClip* current = player ? player->clip() : nullptr;
    // The clip's name is searched for inside `name`, so the path "music/town" matches a source
    // holding a clip named "town".
    bool playing = current && name.find(current->name()) != std::string::npos;
    if (canPlay) {
        if (playing || !player) return;
        player->SetLoop(true);
        player->SetClip(LoadAudioClip(name));
        player->Play();
        return;
    }
    if (player) {
        player->Stop();
        player->SetClip(nullptr);
    }
    Util::ClearMemory();
}

void SoundManager::Play(engine::AudioClip* clip, engine::Vector3 position) {
    if (!CanPlaySoundEffect()) return;
    engine::AudioSource::PlayClipAtPoint(clip, position);
}

}  // namespace lumen
