// The script host under test: a runtime with the UI toolkit, fresh application folders, the
// facade with a main object (and no start-up commands), every script binding, and helpers for
// bundles in the cache folder and pointer events through the event system.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/asset/BundleWriter.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/lua/Lua.h"
#include "engine/mvc/Facade.h"
#include "engine/ui/UI.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/script/LuaManager.h"
#include "host/shell/Modules.h"
#include "support/TempDir.h"

namespace scripttest {

// Builds a script host for each test and takes it down again, so that state in the process-wide
// singletons does not carry over. SetUp clears them, points the application at a temporary folder
// and starts the facade on a main object. The script manager is not made there but by the first
// Scripts() call, and Run() and Eval() go through Scripts() as well. Nothing ticks by itself: the
// runtime advances when a test calls Frames() or a pointer helper.
constexpr float FRAME = 1.0f / 60.0f;

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        lumen::AppConst::ResetToInitialValues();
        // Set after the reset, which would otherwise overwrite it.
        lumen::AppConst::AppVersion = std::string("1.0.0");
        std::filesystem::create_directories(AppDir() + "/StreamingAssets");
        engine::Application::Configure(AppDir(), AppDir() + "/StreamingAssets", DataDir(), "ScriptTest");
        engine::Application::ResetRunState();
        engine::Resources::UnloadAll();
        lumen::RegisterAllModules();
        engine::lua::LuaFileLoader::ClearSearchPaths();
        engine::input::Input::Reset();
        engine::Screen::SetSize(400, 300);
        mRuntime = std::make_unique<engine::Runtime>();
        mMain = engine::GameObject::Create("Main");
        lumen::AppFacade* facade = lumen::AppFacade::Instance();
        // Has to come before Startup(), which would otherwise set the chain going.
        facade->RemoveCommand(lumen::NotiConst::SPLASH);  // the start-up chain is not under test here
        facade->Startup(mMain);
    }
    void TearDown() override {
        mRuntime.reset();
        engine::mvc::Facade::DestroyInstance();
        engine::lua::LuaFileLoader::ClearSearchPaths();
        engine::input::Input::Reset();
        engine::Resources::UnloadAll();
    }

    std::string AppDir() const { return mDir.str() + "/app"; }
    std::string DataDir() const { return mDir.str() + "/data"; }

    // The first call makes the manager and later calls return the same one, so tests use it freely
    // as a getter. A test of the time before the manager exists must avoid it, and Run() and
    // Eval() too.
    lumen::LuaManager* Scripts() { return lumen::AppFacade::Instance()->AddManager<lumen::LuaManager>(); }

    void WriteFile(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A bundle of text assets in the cache folder.
    void WriteBundle(const std::string& fileName, const std::map<std::string, std::string>& texts) const {
        engine::BundleWriter w;
        for (const auto& [name, bytes] : texts) {
            // The entry holds the bytes and the asset points to it; both carry the same name, the
            // one scripts are looked up by.
            w.AddEntry(name, bytes);
            w.AddAsset(name, "TextAsset", name);
        }
        std::filesystem::create_directories(lumen::AppConst::CachePath());
        // The file name is appended directly, so CachePath() has to end with a separator.
        w.Write(lumen::AppConst::CachePath() + fileName);
    }

    // Runs a chunk in the script manager's state; a failure shows the script's error.
    ::testing::AssertionResult Run(const std::string& code) {
        // The log size before the call tells a new error from an old one: if the chunk fails
        // without logging, the message says so instead of quoting an earlier line.
        size_t before = mLog.Entries().size();
        if (Scripts()->state()->DoString(code, "=test")) return ::testing::AssertionSuccess();
        auto entries = mLog.Entries();
        return ::testing::AssertionFailure() << (entries.size() > before ? entries.back().text : "(nothing logged)");
    }
    // Passes the value through the global __result, so scripts should leave that name alone.
    // tostring turns nil into "nil" and keeps only the first of several results. A failing
    // expression marks the test as failed but does not end it.
    std::string Eval(const std::string& expression) {
        EXPECT_TRUE(Run("__result = tostring(" + expression + ")"));
        lua_State* L = Scripts()->state()->L();
        lua_getglobal(L, "__result");
        // Copied into a std::string before the pop, since Lua's pointer is good only while the
        // value is on the stack.
        std::string out = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }
    bool LoggedError(const std::string& text) const { return mLog.Contains(engine::LogLevel::Error, text); }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const auto& e : mLog.Entries()) n += e.text.find(text) != std::string::npos;
        return n;
    }
    // Simulated time, not real time: n frames move the runtime n * dt seconds forward, however
    // fast they run.
    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) mRuntime->Tick(dt);
    }

    // A screen-sized root canvas with an event system, and UI rectangles on it that take
    // pointer hits (an image each), placed by their lower-left corner in screen pixels.
    engine::ui::RectTransform* MakeCanvas() {
        using namespace engine::ui;
        engine::GameObject* go = CreateUIObject("Canvas");
        go->AddComponent<Canvas>();
        go->AddComponent<GraphicRaycaster>();
        // A second canvas shares the event system of the first.
        if (!EventSystem::current()) engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return static_cast<RectTransform*>(go->transform());
    }
    engine::GameObject* MakeBox(engine::Transform* parent, const std::string& name, float x, float y, float w, float h) {
        using namespace engine::ui;
        engine::GameObject* go = CreateUIObject(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // With both anchors and the pivot at the lower-left corner, the size delta is the full
        // size and the anchored position is the offset of the box's corner from its parent's. x
        // 10, y 20, w 100, h 50 covers 10 to 110 across and 20 to 70 up.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<Image>();
        return go;
    }
    // Ticks one frame per action, so a Down and the Up after it are handled in separate frames; a
    // Click() thus takes 2/60 s of runtime.
    void Pointer(engine::input::PointerAction action, engine::Vector2 p) {
        engine::input::Input::QueuePointer(action, p);
        mRuntime->Tick(FRAME);
    }
    void Click(engine::Vector2 p) {
        Pointer(engine::input::PointerAction::Down, p);
        Pointer(engine::input::PointerAction::Up, p);
    }

    // Declared first and so destroyed last, after the log capture and the runtime.
    testsupport::TempDir mDir;
    engine::LogCapture mLog;
    std::unique_ptr<engine::Runtime> mRuntime;
    engine::GameObject* mMain = nullptr;
};

}  // namespace scripttest
