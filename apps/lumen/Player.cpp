#include "Player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "AppManifest.h"
#include "host/shell/Modules.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/WebRequestDriver.h"
#include "engine/render/FrameRenderer.h"
#include "engine/window/Window.h"

namespace fs = std::filesystem;

namespace lumen::player {

namespace {
// The longest a headless frame waits for work running beside the frames.
constexpr int HEADLESS_WAIT_MS = 250;

// Real time whose waits sleep on the window's event queue instead of a timer.
class WindowClock : public engine::RealClock {
public:
    explicit WindowClock(engine::window::Window& window) : mWindow(window) {}
    void SleepUntil(double t) override {
        double wait = t - Now();
        if (wait > 0) mWindow.Wait(wait);
    }

private:
    engine::window::Window& mWindow;
};
}  // namespace

std::string Player::DefaultDataDir(const std::string& productName) {
    std::string safe;
    for (char c : productName) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
        safe.push_back(ok ? c : '_');
    }
    if (safe.empty()) safe = "app";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "lumen" / safe).string();
}

int Player::Run() {
    AppManifest manifest;
    try {
        manifest = AppManifest::Load(mOptions.appDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: %s\n", e.what());
        return 1;
    }
    fs::path appDir = fs::absolute(mOptions.appDir).lexically_normal();
    std::string dataDir = mOptions.dataDir.empty() ? DefaultDataDir(manifest.productName)
                                                   : fs::absolute(mOptions.dataDir).lexically_normal().string();
    try {
        engine::Application::Configure(appDir.string(), (appDir / "StreamingAssets").string(), dataDir,
                                       manifest.productName);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: cannot use the data folder %s: %s\n", dataDir.c_str(), e.what());
        return 1;
    }
    auto [w, h] = mOptions.size.value_or(std::make_pair(manifest.screenWidth, manifest.screenHeight));
    engine::Screen::SetSize(w, h);

    // The replay is read before anything runs, so a bad file stops the run at once.
    std::optional<engine::input::InputScript> replay;
    if (mOptions.input) {
        try {
            replay = engine::input::InputScript::Load(*mOptions.input);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumen: %s\n", e.what());
            return 1;
        }
    }

    RegisterAllModules();

    // Sound goes to the audio device in windowed runs; headless runs (and runs on a machine
    // without a display) keep to the silent backend, whose voices follow the game's clock. The
    // backend closes after the scene is gone.
    engine::AudioBackend::Initialize(mOptions.headless || !engine::window::Window::DisplayAvailable());
    struct AudioShutdown {
        ~AudioShutdown() { engine::AudioBackend::Shutdown(); }
    } audioShutdown;

    engine::Runtime runtime;
    engine::SceneManager::SetScenes(manifest.scenes);
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Cannot load the first scene: ") + e.what());
        return 1;
    }

    // A window when one can be shown; headless runs (and machines without a display) draw only
    // when a screenshot is wanted. Headless runs use the manual clock, so that N frames are
    // deterministic and take no wall time.
    auto window = engine::window::Window::Create(manifest.productName, w, h, mOptions.headless);
    std::unique_ptr<engine::render::FrameRenderer> renderer;
    if (!window->headless() || mOptions.screenshot) renderer = std::make_unique<engine::render::FrameRenderer>();
    if (!window->headless())
        runtime.AddHook(engine::Runtime::Phase::EndOfFrame, [&] { window->Present(renderer->frame()); });
    engine::input::Input::EnsureInstalled();

    engine::ManualClock manual;
    WindowClock real(*window);
    engine::Clock& clock = mOptions.headless ? static_cast<engine::Clock&>(manual) : real;
    engine::FrameLoop loop(runtime, clock);
    loop.SetBeforeFrame([&] {
        if (!window->PumpEvents()) return false;
        // On the manual clock a frame takes no time, so frames would race through work that
        // runs beside them (transfers, unpacking) and a frame count would say little. Each frame
        // waits a little for that work's next step instead.
        if (mOptions.headless) {
            auto& transfers = engine::net::WebRequestDriver::Instance();
            if (transfers.ActiveCount() > 0)
                transfers.Wait(HEADLESS_WAIT_MS);
            else
                engine::BackgroundWork::WaitForProgress(std::chrono::milliseconds(HEADLESS_WAIT_MS));
        }
        if (replay) replay->QueueDue(runtime.frameCount() + 1, runtime.unscaledTime(), engine::Screen::height());
        return true;
    });
    int frames = loop.Run({mOptions.frames, mOptions.seconds});
    if (!window->headless())
        std::fprintf(stderr, "lumen: %d frames, %d presented\n", frames, window->presentedFrames());

    if (mOptions.screenshot) {
        try {
            renderer->SavePNG(*mOptions.screenshot);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumen: cannot write the screenshot %s: %s\n", mOptions.screenshot->c_str(), e.what());
            return 1;
        }
    }
    return engine::Application::exitCode();
}

}  // namespace lumen::player
