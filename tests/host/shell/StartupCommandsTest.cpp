// The start-up chain as the player runs it: the sample package's first scene, a game packed by
// the packer and served over file://, every frame ticked, and the restart that ExitGame starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "engine/mvc/SimpleCommand.h"
#include "engine/net/WebRequestDriver.h"
#include "engine/ui/UI.h"
#include "host/assets/AssetManager.h"
#include "host/assets/pack/Packer.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/NotiConst.h"
#include "host/script/LuaManager.h"
#include "host/shell/Main.h"
#include "host/shell/Modules.h"
#include "host/ui/PreloadMediator.h"
#include "host/ui/PreloadView.h"
#include "host/update/GameManager.h"
#include "host/update/UIImageLoader.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string SourceDir() {
    if (const char* root = std::getenv("LUMEN_SOURCE_DIR")) return root;
    return (fs::path(__FILE__).parent_path() / "../../..").lexically_normal().string();
}

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Notes, at the first progress report, whether AddManager<GameManager> had returned yet.
class FirstReportProbe : public engine::mvc::SimpleCommand {
public:
    static inline int reports = 0;
    static inline bool gameManagerRegistered = false;
    void Execute(const engine::mvc::INotification&) override {
        if (reports++ == 0)
            gameManagerRegistered = lumen::AppFacade::Instance()->GetManager<lumen::GameManager>() != nullptr;
    }
};

class StartupCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::mvc::Facade::DestroyInstance();
        lumen::AppConst::ResetToInitialValues();
        lumen::GameConfig::Clear();
        engine::Resources::UnloadAll();
        lumen::RegisterAllModules();

        // The player's package (first scene, built-in templates) and a small game packed into it.
        fs::copy(SourceDir() + "/samples/demo/app", App(), fs::copy_options::recursive);
        fs::remove_all(App() / "StreamingAssets");
        fs::copy(SourceDir() + "/tests/data/packsrc", Src(), fs::copy_options::recursive);
        WriteFile(Src() / "Lua/main.lua", "function main() Util.Log('scripts: main ran') end\n");
        lumen::pack::PackOptions options;
        options.source = Src().string();
        options.out = (dir.path() / "server").string();
        options.app = App().string();
        options.progress = nullptr;
        lumen::pack::Packer::Run(options);

        engine::Application::Configure(App().string(), (App() / "StreamingAssets").string(), (dir.path() / "data").string(),
                                       "StartupTest");
        engine::Application::ResetRunState();
        engine::PlayerPrefs::Reload();
        engine::Screen::SetSize(1280, 720);
        runtime = std::make_unique<engine::Runtime>();
        engine::SceneManager::SetScenes({"Scenes/Main.json"});
    }
    void TearDown() override {
        runtime.reset();
        engine::mvc::Facade::DestroyInstance();
        engine::Resources::UnloadAll();
        engine::Application::ResetRunState();
        engine::net::WebRequestDriver::Instance().CloseIdleConnections();
    }

    fs::path App() const { return dir.path() / "app"; }
    fs::path Src() const { return dir.path() / "src"; }

    // Frames until the log holds `text` (from `from` on); -1 once 30 s of real time have gone
    // (the extraction runs on a worker thread, so frames alone do not bound it).
    int RunUntilLogged(const std::string& text, int from = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            int at = log.Find(text, from);
            if (at >= 0) return at;
            auto& driver = engine::net::WebRequestDriver::Instance();
            if (driver.ActiveCount() > 0)
                driver.Wait(5);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runtime->Tick(1.0f / 60);
        }
        return -1;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (int at = log.Find(text); at >= 0; at = log.Find(text, at + 1)) ++n;
        return n;
    }
    // The progress view the mediator feeds, if any is registered and alive.
    static lumen::PreloadView* MediatedView() {
        auto mediator = std::dynamic_pointer_cast<lumen::PreloadMediator>(
            lumen::AppFacade::Instance()->RetrieveMediator(lumen::PreloadMediator::NAME));
        return mediator ? mediator->View() : nullptr;
    }
    static size_t PreloadViews() {
        engine::GameObject* root = engine::GameObject::Find("UIRoot");
        return root ? root->GetComponentsInChildren<lumen::PreloadView>().size() : 0;
    }

    testsupport::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(StartupCommandsTest, FirstStartRunsTheChainInOrderAndHandsOverToTheScripts) {
    auto* facade = lumen::AppFacade::Instance();
    EXPECT_TRUE(facade->HasCommand(lumen::NotiConst::SPLASH));
    EXPECT_TRUE(facade->HasCommand(lumen::NotiConst::PRELOAD));
    EXPECT_TRUE(facade->HasCommand(lumen::NotiConst::STARTUP));
    EXPECT_FALSE(facade->HasCommand(lumen::NotiConst::RESTART));
    // A second command on the progress name: it runs after the mediator has had the report.
    FirstReportProbe::reports = 0;
    facade->RegisterCommand<FirstReportProbe>(lumen::NotiConst::UPDATE_PROGRESS);

    // The entry component starts the chain in the first frame; the configuration request has
    // not been answered yet, so what the view shows is the first report.
    engine::SceneManager::LoadSceneNow(0);
    runtime->Tick(1.0f / 60);
    ASSERT_GE(FirstReportProbe::reports, 1);
    EXPECT_FALSE(FirstReportProbe::gameManagerRegistered) << "the first report came after AddManager<GameManager> returned";
    lumen::PreloadView* view = MediatedView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(lumen::PreloadView::ReadData(view->Data()).label, "Load the server configuration");
    EXPECT_EQ(lumen::PreloadView::ReadData(view->Data()).progress, 0.0f);

    int started = RunUntilLogged("scripts: main ran");
    ASSERT_GE(started, 0) << "the scripts never started";

    int splash = log.Find("App Splash...");
    int preload = log.Find("App Preload...");
    int finish = log.Find("Check version finish...");
    int startup = log.Find("App Startup...");
    EXPECT_TRUE(splash >= 0 && splash < preload && preload < finish && finish < startup && startup < started)
        << splash << " " << preload << " " << finish << " " << startup << " " << started;
    EXPECT_EQ(Count("App Restart..."), 0);

    // The managers sit on the main object in the order they were added.
    std::vector<std::string> order;
    for (const auto& c : facade->MainObject()->components())
        if (auto* m = dynamic_cast<lumen::Manager*>(c.get())) order.push_back(engine::SimpleTypeName(typeid(*m)));
    EXPECT_EQ(order,
              (std::vector<std::string>{"LayerManager", "LuaManager", "SoundManager", "TimerManager", "NetworkManager",
                                        "AssetManager", "ThreadManager", "PoolManager", "GameManager"}));

    runtime->Tick(1.0f / 60);
    EXPECT_EQ(PreloadViews(), 0u);
    EXPECT_FALSE(facade->HasMediator(lumen::PreloadMediator::NAME));
}

TEST_F(StartupCommandsTest, ExitGameRestartsThroughThePipelineAndTheRestartMarkRunsOnce) {
    engine::SceneManager::LoadSceneNow(0);
    ASSERT_GE(RunUntilLogged("scripts: main ran"), 0);
    auto* facade = lumen::AppFacade::Instance();
    engine::GameObject* main = facade->MainObject();
    auto* game = facade->GetManager<lumen::GameManager>();
    auto* lua = facade->GetManager<lumen::LuaManager>();
    int mark = static_cast<int>(log.Texts().size());

    game->ExitGame();
    int restart = RunUntilLogged("App Restart...", mark);
    ASSERT_GE(restart, 0) << "the restart never ended";
    int exit = log.Find("Exit Game...", mark);
    int finish = log.Find("Check version finish...", mark);
    int startup = log.Find("App Startup...", mark);
    int ran = log.Find("scripts: main ran", mark);
    EXPECT_TRUE(exit >= 0 && exit < finish && finish < startup && startup < restart && ran > startup)
        << exit << " " << finish << " " << startup << " " << restart << " " << ran;
    EXPECT_EQ(log.Find("Update file: ", mark), -1) << "an unchanged server has nothing to download";

    // The main object and its managers survived; the script state and the layers are new.
    EXPECT_EQ(facade->MainObject(), main);
    EXPECT_EQ(facade->GetManager<lumen::GameManager>(), game);
    EXPECT_NE(lua->state(), nullptr);
    EXPECT_EQ(lua->CallFunction("main", std::vector<std::any>{}).has_value(), true);
    EXPECT_FALSE(facade->HasCommand(lumen::NotiConst::RESTART));
    runtime->Tick(1.0f / 60);
    EXPECT_EQ(PreloadViews(), 0u);

    // A later completion of the pipeline starts the game again without a restart mark.
    int again = static_cast<int>(log.Texts().size());
    game->UpdateComplete();
    EXPECT_GE(log.Find("App Startup...", again), 0);
    EXPECT_EQ(log.Find("App Restart...", again), -1);
}

}  // namespace
