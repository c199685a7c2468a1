// audio: a component that plays one clip, once or looping, through the current backend.
#pragma once
#include "engine/asset/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    static void Describe(auto& t) {
        using A = AudioSource;
        t.Doc("A component that plays one audio clip, once or looping.").Base(As<Behaviour>);
        t.Property(
             "clip", [](const A& a) { return a.mClip; }, [](A& a, Ref<AudioClip> c) { a.mClip = c; },
             "The clip that Play plays; nil for none.")
            .Property("loop", &A::loop, &A::SetLoop, "Whether the clip starts again at its end; read when Play is called.")
            .Property("playOnAwake", &A::playOnAwake, &A::SetPlayOnAwake,
                      "Whether the clip starts when the component wakes (set in templates); false by default.")
            .Property("volume", &A::volume, &A::SetVolume,
                      "Loudness from 0 to 1 (clamped); a playing clip follows at once.");
    }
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
class AudioListener : public Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Marks the object that hears the scene; the desktop mixer has one ear.").Base(As<Behaviour>);
    }
};

}  // namespace engine
