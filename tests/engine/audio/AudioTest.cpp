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

namespace {
// A mono 16-bit WAV of `seconds` of silence at 8 kHz.
std::string Wav(float seconds) {
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    uint32_t rate = 8000, data = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w = "RIFF";
    le(w, 36 + data, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, rate, 4);
    le(w, rate * 2, 4);
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, data, 4);
    w.append(data, '\0');
    return w;
}
}  // namespace

TEST(AudioClipTest, ReadsTheLengthFromTheHeader) {
    engine::AudioClip clip("beep", Wav(0.5f));
    EXPECT_EQ(clip.format(), "wav");
    EXPECT_EQ(clip.frequency(), 8000);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_NEAR(clip.length(), 0.5f, 1e-3);
    engine::AudioClip junk("junk", "not a sound");
    EXPECT_EQ(junk.format(), "");
    EXPECT_EQ(junk.length(), 0);
}

TEST(AudioSourceTest, NullBackendKeepsTimeAndOneShotsCleanUp) {
    engine::AudioBackend::Initialize(true);
    EXPECT_STREQ(engine::AudioBackend::Current().Name(), "null");
    engine::Runtime runtime;
    engine::AudioClip clip("beep", Wav(0.1f));
    auto* go = engine::GameObject::Create("music");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "no clip, nothing plays";
    source->SetClip(&clip);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 10; ++i) runtime.Tick(0.02f);
    EXPECT_FALSE(source->isPlaying()) << "a 0.1 s clip is over after 0.2 s";
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 10; ++i) runtime.Tick(0.02f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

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
    auto backend = engine::SdlAudioBackend::TryOpen();
    ASSERT_NE(backend, nullptr);
    engine::AudioClip clip("beep", Wav(2.0f));
    int voice = backend->Play(clip, false, 0.5f);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    engine::AudioClip junk("junk", "not a sound");
    EXPECT_EQ(backend->Play(junk, false, 1.0f), 0);
}
