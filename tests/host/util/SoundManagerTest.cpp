/*
 * Checks background music, sound effects and the clip cache of the sound manager against real WAV
 * files in a temporary resource folder. The fixture writes the files, points the application at
 * the folder, and puts an audio source on the main object before the manager is added. Stored
 * player preferences decide whether sounds may play. Loaded clips stay cached under their resource
 * path, and the tests compare clip pointers to prove that a cached one is reused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppFacade.h"
#include "host/util/SoundManager.h"
#include "support/Modules.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

using lumen::SoundManager;

using testsupport::WavBytes;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        engine::AudioBackend::Initialize(true);
        lumen::test::AddModules({&engine::AUDIO_MODULE});
        std::filesystem::create_directories(dir.path() / "Resources" / "Sound");
        std::ofstream(dir.path() / "Resources" / "Sound" / "bgm_main.wav", std::ios::binary) << WavBytes(1.0f);
        std::ofstream(dir.path() / "Resources" / "Sound" / "click.wav", std::ios::binary) << WavBytes(0.05f);
        engine::Application::Configure(dir.str(), dir.str() + "/StreamingAssets", dir.str() + "/data", "SoundTest");
        // Loaded resources and preferences are static state shared by the whole process. Both are
        // refreshed after the paths change, so that clips and switches from an earlier test do not
        // leak in.
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::Reload();
        runtime = std::make_unique<engine::Runtime>();
        main = engine::GameObject::Create("Main");
        // Has to be there before the manager starts, because the manager plays music through this
        // very component, as the music test asserts.
        main->AddComponent<engine::AudioSource>();
        lumen::AppFacade::Instance()->Startup(main);
        sound = lumen::AppFacade::Instance()->AddManager<SoundManager>();
        runtime->Tick(0.02f);
    }
    void TearDown() override {
        runtime.reset();
        engine::Resources::UnloadAll();
        engine::mvc::Facade::DestroyInstance();
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* main = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, SwitchesAreOnOnlyForOne) {
    // An empty stored value means the key is absent, which counts as on. The 2 shows that the
    // switch tests for exactly 1 and not for any nonzero number.
    struct Case {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        // Clears the previous round's values; without it the absent case would depend on where it
        // stands in the table.
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) {
            engine::PlayerPrefs::SetInt(SoundManager::BACK_SOUND_KEY, *c.stored);
            engine::PlayerPrefs::SetInt(SoundManager::SOUND_EFFECT_KEY, *c.stored);
        }
        EXPECT_EQ(sound->CanPlayBackSound(), c.on);
        EXPECT_EQ(sound->CanPlaySoundEffect(), c.on);
    }
}

TEST_F(SoundManagerTest, MusicStartsKeepsAndStops) {
    ASSERT_EQ(sound->audio(), main->GetComponent<engine::AudioSource>());
    sound->PlayBacksound("Sound/bgm_main", true);
    engine::AudioSource* player = sound->audio();
    ASSERT_NE(player->clip(), nullptr);
    EXPECT_EQ(player->clip()->name(), "bgm_main");
    EXPECT_TRUE(player->loop());
    EXPECT_TRUE(player->isPlaying());
    // Kept to show that the second call leaves the same clip in place and that the cache still
    // returns it after the music stops.
    engine::AudioClip* clip = player->clip();

    runtime->Tick(0.5f);
    sound->PlayBacksound("Sound/bgm_main", true);
    EXPECT_EQ(player->clip(), clip) << "a name holding the current clip's name keeps it playing";
    EXPECT_TRUE(player->isPlaying());

    // With false the named clip is not started: playback stops and the source lets go of its clip.
    sound->PlayBacksound("Sound/bgm_main", false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->clip(), nullptr);
    sound->PlayBacksound("anything", false);  // stops again, nothing playing, no failure
    EXPECT_EQ(sound->Get("Sound/bgm_main"), clip) << "the cache only grows";
}

TEST_F(SoundManagerTest, MissingClipsAreNotCached) {
    EXPECT_EQ(sound->LoadAudioClip("Sound/none"), nullptr);
    // A failed load must leave no entry behind, or the load after the file appears could keep
    // returning null.
    EXPECT_EQ(sound->Get("Sound/none"), nullptr);
    sound->PlayBacksound("Sound/none", true);
    EXPECT_EQ(sound->audio()->clip(), nullptr);
    // Once it exists, a later load finds it.
    std::ofstream(dir.path() / "Resources" / "Sound" / "none.wav", std::ios::binary) << WavBytes(0.1f);
    EXPECT_NE(sound->LoadAudioClip("Sound/none"), nullptr);
}

TEST_F(SoundManagerTest, EffectsFollowTheirSwitch) {
    engine::AudioClip* click = sound->LoadAudioClip("Sound/click");
    ASSERT_NE(click, nullptr);
    // The clip is passed in directly, so the switch is the one thing that can keep this Play
    // silent. A played effect shows up as an object named "One shot audio"; none may exist while
    // the switch is 0.
    engine::PlayerPrefs::SetInt(SoundManager::SOUND_EFFECT_KEY, 0);
    sound->Play(click, {0, 0, 0});
    EXPECT_EQ(engine::GameObject::Find("One shot audio"), nullptr);
    engine::PlayerPrefs::SetInt(SoundManager::SOUND_EFFECT_KEY, 1);
    sound->Play(click, {0, 0, 0});
    EXPECT_NE(engine::GameObject::Find("One shot audio"), nullptr);
    // The path is already cached from the load above, so the null must not overwrite it.
    sound->Add("Sound/click", nullptr);
    EXPECT_EQ(sound->Get("Sound/click"), click) << "Add never replaces";
}
