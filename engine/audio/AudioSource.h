// audio: a component that plays one clip, once or looping, through the current backend.
#pragma once
#include "engine/asset/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Behaviour {
public:
    static void Describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;

    AudioClip* clip() const { return mClip.Get(); }
    void SetClip(AudioClip* clip) { mClip = clip; }
    bool loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    float volume() const { return mVolume; }
    void SetVolume(float volume);
    bool playOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool v) { mPlayOnAwake = v; }

    // Starts the clip from its beginning (stopping what this source played); nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;

    // Plays the clip once at a world point through a temporary source, removed when it ends.
    static void PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume = 1.0f);

protected:
    void Awake() override;
    void OnDisable() override { Stop(); }

private:
    Ref<AudioClip> mClip;
    bool mLoop = false;
    bool mPlayOnAwake = false;
    float mVolume = 1.0f;
    int mVoice = 0;
};

// Marks the object that hears the scene; the desktop mixer has one ear, so it only exists.
class AudioListener : public Behaviour {};

}  // namespace engine
