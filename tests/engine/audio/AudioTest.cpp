/*
 * Checks clip header reading, source timing without a sound device, and voices on an SDL device.
 * The WAV bytes are made in memory for a given length, so the durations are known. With the null
 * backend the time passed to the runtime's ticks decides when a sound is over, not the real clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/asset/AudioClip.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/WavBytes.h"

using testsupport::WavBytes;

TEST(AudioClipTest, ReadsTheLengthFromTheHeader) {
    engine::AudioClip clip("beep", WavBytes(0.5f));
    EXPECT_EQ(clip.format(), "wav");
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_NEAR(clip.length(), 0.5f, 1e-3);
    // Unrecognised bytes do not throw; they leave an empty format and a length of 0.
    engine::AudioClip junk("junk", "not a sound");
    EXPECT_EQ(junk.format(), "");
    EXPECT_EQ(junk.length(), 0);
}

TEST(AudioSourceTest, NullBackendKeepsTimeAndOneShotsCleanUp) {
    engine::AudioBackend::Initialize(true);
    EXPECT_STREQ(engine::AudioBackend::Current().Name(), "null");
    engine::Runtime runtime;
    engine::AudioClip clip("beep", WavBytes(0.1f));
    auto* go = engine::GameObject::Create("music");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip, nothing plays";
    source->SetClip(&clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 10; ++i) runtime.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying()) << "a 0.1 s clip is over after 0.2 s";
    // The same 0.2 s of ticks outlasts the clip again, but a looping source ends only at Stop.
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 10; ++i) runtime.Tick(0.02f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // A one-shot lives on an object of its own, which is gone once the 0.1 s clip has run out.
    engine::AudioSource::PlayClipAtPoint(&clip, {1, 2, 3});
    auto* shot = engine::GameObject::Find("One shot audio");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform()->position(), engine::Vector3(1, 2, 3));
    for (int i = 0; i < 10; ++i) runtime.Tick(0.02f);
    EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
}

TEST(AudioSourceTest, SdlBackendPlaysOnADevice) {
    // SDL's dummy driver is a real device without speakers.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver must be in the environment before this call, since SDL reads it when audio
    // starts.
    auto backend = engine::SdlAudioBackend::TryOpen();
    ASSERT_NE(backend, nullptr);
    engine::AudioClip clip("beep", WavBytes(2.0f));
    // Voice 0 means nothing plays. The 2 s clip leaves ample time for the check before it would
    // end by itself.
    int voice = backend->Play(clip, false, 0.5f);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    engine::AudioClip junk("junk", "not a sound");
    EXPECT_EQ(backend->Play(junk, false, 1.0f), 0);
}
