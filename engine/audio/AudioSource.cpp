/*
 * Plays a clip by holding one voice id of the current backend, where 0 means no voice. Play stops
 * the old voice before it asks for a new one, and disabling or destroying the component stops it
 * too. Loop is read only when Play starts.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
// Removes a one-shot source's object once its sound has ended.
class OneShotReaper : public Behaviour {
protected:
    void Update() override {
        auto* source = gameObject()->GetComponent<AudioSource>();
        // A clip that could not start has voice 0, so its object goes at the first Update.
        if (!source || !source->isPlaying()) Destroy(gameObject());
    }
};
}  // namespace

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Awake() {
    if (mPlayOnAwake) Play();
}

void AudioSource::SetVolume(float volume) {
    // Clamps to 0..1: 1.5 becomes 1, -0.2 becomes 0.
    mVolume = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (mVoice) AudioBackend::Current().SetVolume(mVoice, mVolume);
}

void AudioSource::Play() {
    Stop();
    if (AudioClip* c = mClip.Get()) mVoice = AudioBackend::Current().Play(*c, mLoop, mVolume);
}

void AudioSource::Stop() {
    if (mVoice) AudioBackend::Current().Stop(mVoice);
    mVoice = 0;
}

bool AudioSource::isPlaying() const { return mVoice != 0 && AudioBackend::Current().IsPlaying(mVoice); }

void AudioSource::PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume) {
    if (IsNull(clip)) return;
    auto* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    // Added after Play, so the reaper cannot find a source that has not started yet.
    go->AddComponent<OneShotReaper>();
}

}  // namespace engine
