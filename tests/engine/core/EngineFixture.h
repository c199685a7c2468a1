// Engine core test fixture: a runtime of its own and a fresh application folder per test, the log
// captured, and a check that the test left no engine object alive.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempDir.h"

namespace coretest {

// At 1/60 s a default frame is shorter than the 0.02 s fixed step, so a single tick may run no
// fixed step: two frames add up to about 0.033 s, which is enough for one.
constexpr float FRAME = 1.0f / 60.0f;

// Writes "<tag>.<Step>" to a shared list for every lifecycle step it gets; `onStep` lets a test
// act inside a step.
class Recorder : public engine::Behaviour {
public:
    // The list is held by reference and written up to OnDestroy, so it must outlive the component,
    // including one that lives until TearDown.
    Recorder(std::string tag, std::vector<std::string>& events) : mTag(std::move(tag)), mEvents(events) {}
    std::function<void(const std::string& step)> onStep;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The event goes into the list before the hook runs, so whatever the hook sets off is listed
    // after the step that caused it.
    void Note(const std::string& step) {
        mEvents.push_back(mTag + "." + step);
        if (onStep) onStep(step);
    }
    std::string mTag;
    std::vector<std::string>& mEvents;
};

using Events = std::vector<std::string>;

class EngineTest : public ::testing::Test {
protected:
    // Order matters here: the folders are configured before PlayerPrefs reloads, since the
    // preference file is looked up in the persistent folder. Left-over resources are dropped
    // before the live count is taken, or they would raise the baseline.
    void SetUp() override {
        std::filesystem::create_directories(AppDir());
        engine::Application::Configure(AppDir().string(), (AppDir() / "StreamingAssets").string(), PersistentDir().string(),
                                       "LumenTest");
        engine::Application::ResetRunState();
        engine::Resources::UnloadAll();
        engine::PlayerPrefs::Reload();
        engine::SceneManager::SetScenes({});
        // Taken before the runtime exists, so an object made by the runtime itself and not
        // released also counts as a leak.
        mLiveAtStart = engine::Object::LiveCount();
        mRuntime = std::make_unique<engine::Runtime>();
    }

    // The runtime and the loaded resources have to go before the count is compared, because
    // whatever they still hold would be reported as outliving the test.
    void TearDown() override {
        mRuntime.reset();
        engine::Resources::UnloadAll();
        EXPECT_EQ(engine::Object::LiveCount(), mLiveAtStart) << "engine objects outlived the test";
    }

    // Valid only while mRuntime is set. A test that resets it, to play the player quitting, has to
    // create a new one before using this or Tick again.
    engine::Runtime& runtime() { return *mRuntime; }

    void Tick(float dt = FRAME) { mRuntime->Tick(dt); }
    void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) mRuntime->Tick(dt);
    }

    std::filesystem::path AppDir() const { return mDir.path() / "app"; }
    std::filesystem::path PersistentDir() const { return mDir.path() / "data"; }

    // Writes a file under the application folder, creating its folders.
    void WriteAppFile(const std::string& relative, const std::string& content) const {
        auto file = AppDir() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be read as soon as the method returns. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << content;
    }

    bool LoggedError(const std::string& text) const { return mLog.Contains(engine::LogLevel::Error, text); }
    bool LoggedWarning(const std::string& text) const { return mLog.Contains(engine::LogLevel::Warning, text); }

    // Declared first and so destroyed last: a runtime that goes away writes pending preferences
    // below this folder.
    testsupport::TempDir mDir;
    engine::LogCapture mLog;
    size_t mLiveAtStart = 0;
    std::unique_ptr<engine::Runtime> mRuntime;
};

}  // namespace coretest
