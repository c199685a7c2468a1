// A running engine for the update tests: fresh application folders, the sample package's
// built-in resources (the "MessageBox" template), an empty facade, initial constants and
// settings, and the log recorded with frame times.
#pragma once
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "engine/mvc/Mediator.h"
#include "engine/net/WebRequestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/NotiConst.h"
#include "host/core/PreloadViewData.h"
#include "host/ui/LayerManager.h"
#include "host/update/GameManager.h"
#include "host/update/ThreadManager.h"
#include "host/update/UpdateSupport.h"
#include "support/Modules.h"
#include "support/TempDir.h"

namespace updatetest {

// Notes every progress report (a copy of the record, and the record's address) and "Startup".
class PipelineRecorder : public engine::mvc::Mediator {
public:
    struct Report {
        std::string label;
        float progress;
        const lumen::PreloadViewData* record;
    };
    PipelineRecorder() : Mediator("PipelineRecorder") {}
    std::vector<std::string> ListNotificationInterests() override {
        return {lumen::NotiConst::UPDATE_PROGRESS, lumen::NotiConst::STARTUP};
    }
    void HandleNotification(const engine::mvc::INotification& n) override {
        if (n.Name() == lumen::NotiConst::STARTUP) {
            ++startups;
            return;
        }
        auto data = std::any_cast<std::shared_ptr<lumen::PreloadViewData>>(n.Body());
        reports.push_back({data->label, data->progress, data.get()});
    }
    bool Saw(const std::string& label) const {
        for (auto& r : reports)
            if (r.label == label) return true;
        return false;
    }
    std::vector<Report> reports;
    int startups = 0;
};

class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        lumen::test::AddModules({&lumen::UI_MODULE});
        fs::create_directories(StreamingAssets());
        engine::Application::Configure(SampleApp(), StreamingAssets(), Data(), "UpdateTest");
        engine::Application::ResetRunState();
        engine::PlayerPrefs::Reload();
        engine::Screen::SetSize(1280, 720);
        runtime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        engine::mvc::Facade::DestroyInstance();
        engine::Resources::UnloadAll();
        engine::Application::ResetRunState();
        engine::net::WebRequestDriver::Instance().CloseIdleConnections();
    }

    // What a new process starts with: no facade, the constants and settings of the build.
    static void ResetProcessState() {
        engine::mvc::Facade::DestroyInstance();
        lumen::AppConst::ResetToInitialValues();
        lumen::GameConfig::Clear();
        engine::Resources::UnloadAll();
    }

    static std::string SampleApp() {
        const char* source = std::getenv("LUMEN_SOURCE_DIR");
        return std::string(source ? source : ".") + "/samples/demo/app";
    }
    std::string StreamingAssets() const { return dir.str() + "/app/StreamingAssets"; }
    std::string Data() const { return dir.str() + "/data"; }
    fs::path Cache() const { return fs::path(Data()) / "cache" / lumen::TextOf(lumen::AppConst::AppVersion); }

    // A frame; waits for socket activity first while transfers run, so the loop does not spin
    // ahead of the server.
    void Frame() {
        auto& driver = engine::net::WebRequestDriver::Instance();
        if (driver.ActiveCount() > 0)
            driver.Wait(20);
        else
            std::this_thread::yield();
        runtime->Tick(dt);
    }
    // Frames until `done` holds; false once the safety limit of real time has passed (the
    // worker and the server run at their own pace on a loaded machine).
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 60) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Frame();
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // One start of the application as the player makes it: the facade on a fresh main object with
    // `recorder` listening, the UI root, the layer and thread managers, and the pipeline manager
    // last (kept in `manager`), its configuration at `configBase`. Answers the UI root.
    engine::GameObject* StartHost(const std::string& configBase) {
        lumen::AppConst::AppVersion = std::string("1.0.0");
        lumen::AppConst::ConfigURI = configBase;
        recorder = std::make_shared<PipelineRecorder>();
        auto* facade = lumen::AppFacade::Instance();
        facade->RegisterMediator(recorder);
        facade->Startup(engine::GameObject::Create("Main"));
        auto* root = engine::ui::CreateUIObject("UIRoot");
        root->AddComponent<engine::ui::Canvas>();
        facade->AddManager<lumen::LayerManager>()->Initialize();
        facade->AddManager<lumen::ThreadManager>();
        manager = facade->AddManager<lumen::GameManager>();
        return root;
    }

    testsupport::TempDir dir;
    std::shared_ptr<PipelineRecorder> recorder;
    lumen::GameManager* manager = nullptr;
    std::unique_ptr<engine::Runtime> runtime;
    LogRecorder log;
    float dt = 1.0f / 60;
};

}  // namespace updatetest
