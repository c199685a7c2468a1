#include "Player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "AppManifest.h"
#include "ErrorOverlay.h"
#include "engine/asset/ZipLibrary.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptErrors.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaWatchdog.h"
#include "engine/net/WebRequestDriver.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/FreeTypeLibrary.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Window.h"
#include "host/core/UtilLog.h"
#include "host/shell/Modules.h"

namespace fs = std::filesystem;

namespace lumen::player {

namespace {
// The longest a headless frame waits for work running beside the frames.
constexpr int HEADLESS_WAIT_MS = 250;
// The server the settings file of an application package names until lumen-pack rewrites it.
constexpr const char* PLACEHOLDER_SERVER = "server=\"http://127.0.0.1:8080/\"";
// The exit status of a run that --strict ended on a script error.
constexpr int STRICT_EXIT = 3;

std::string ReadSmallFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An application package that was never packed has no archive and still names the placeholder
// server; its start would retry that dead address for ever, so it is said at once.
// True when it was never packed (said in one error line).
bool WarnIfNeverPacked(const fs::path& appDir) {
    fs::path streaming = appDir / "StreamingAssets";
    if (fs::exists(streaming / "abfile.zip")) return false;
    std::error_code ec;
    if (!fs::is_regular_file(streaming / "Setting.xml", ec) || fs::file_size(streaming / "Setting.xml", ec) > (1 << 20))
        return false;
    std::string text = ReadSmallFile(streaming / "Setting.xml");
    if (text.find(PLACEHOLDER_SERVER) == std::string::npos) return false;
    engine::Debug::LogError("This application package was never packed: " + (streaming / "Setting.xml").string() +
                            " still names the placeholder server http://127.0.0.1:8080/ and there is no abfile.zip. "
                            "Pack the game first: lumen-pack SRC_DIR --out SERVER_DIR --app " +
                            appDir.string() + " (see docs/guide.md)");
    return true;
}
// The exit status of a player ended by a script call that could not be stopped.
constexpr int SCRIPT_STUCK_STATUS = 3;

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
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ';
        safe.push_back(ok ? c : '_');
    }
    if (safe.empty()) safe = "app";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "lumen" / safe).string();
}

void Player::DismissErrorPanel() {
    if (mOverlay) mOverlay->Dismiss();
}

int Player::Run() {
    // A call stuck where its time limit cannot reach it ends the player instead of hanging it.
    // The watching thread is made first: a thread made while the libraries below load waits for
    // their load.
    engine::lua::LuaWatchdog::Enable(SCRIPT_STUCK_STATUS);
    engine::lua::LuaWatchdog::Arm();
    // Every game draws text and reads archives: FreeType and libzip (with the libraries they
    // bring) load on a thread of their own, beside the start-up below instead of before it.
    engine::render::PrefetchFreeType();
    engine::PrefetchZipLibrary();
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
    // Scripts run under the player's limits.
    engine::lua::LuaLimits limits = engine::lua::LuaState::DefaultLimits();
    if (mOptions.scriptTimeLimit) limits.callSeconds = *mOptions.scriptTimeLimit;
    if (mOptions.scriptMemoryLimitMiB) limits.memoryBytes = static_cast<size_t>(*mOptions.scriptMemoryLimitMiB) << 20;
    engine::lua::LuaState::SetDefaultLimits(limits);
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

    // Waits of the replay hear the log from the first line on.
    int replayLog =
        replay ? engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) { replay->OnLog(line); }) : 0;
    struct SinkReset {
        int token;
        ~SinkReset() {
            if (token) engine::Debug::RemoveSink(token);
        }
    } replayLogReset{replayLog};

    // Every console line gets the time stamp that the host's own lines carry.
    engine::Debug::SetConsoleStamp(&Util::LogTimeStamp);
    struct StampReset {
        ~StampReset() { engine::Debug::SetConsoleStamp({}); }
    } stampReset;
    // --strict runs are checks: a game that cannot start fails them at once.
    if (WarnIfNeverPacked(appDir) && mOptions.strict) {
        std::fprintf(stderr, "lumen: --strict: the application package was never packed\n");
        return STRICT_EXIT;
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
    ErrorOverlay overlay;
    mOverlay = &overlay;
    struct OverlayReset {
        ErrorOverlay*& overlay;
        ~OverlayReset() { overlay = nullptr; }
    } overlayReset{mOverlay};
    // --strict: the first script error ends the run (after the frame it happened in).
    int strictErrors = 0;
    std::string firstError;
    int strictListener = engine::ScriptErrors::AddListener([&](const std::string& message) {
        if (!mOptions.strict) return;
        if (strictErrors++ == 0) firstError = message.substr(0, message.find('\n'));
        engine::Application::Quit(STRICT_EXIT);
    });
    struct ListenerReset {
        int token;
        ~ListenerReset() { engine::ScriptErrors::RemoveListener(token); }
    } listenerReset{strictListener};
    engine::SceneManager::SetScenes(manifest.scenes);
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Cannot load the first scene: ") + e.what());
        return 1;
    }

    // A window when one can be shown; headless runs (and machines without a display) draw only
    // when a screenshot is wanted. Headless runs use the manual clock, so that N frames are
    // deterministic and take no wall time. The player or the game may choose the renderer; a
    // GPU asked for draws through a GL context of the window's own, or headless through EGL.
    // Unchosen, a window draws on the GPU when the machine has one, and headless runs on the CPU.
    // The GPU device is looked for before any GL is loaded: on a machine with only Mesa's
    // software llvmpipe a GL window costs more memory than LOVE's and many times the CPU's
    // processor time (bench/window_cost.py), so there the CPU draws.
    const std::string& renderChoice = mOptions.renderer ? *mOptions.renderer : manifest.renderer;
    const bool windowOwnPick = !mOptions.headless && renderChoice != "gpu" && renderChoice != "cpu";
    std::string noGpuDevice;
    const bool windowGl =
        !mOptions.headless &&
        (renderChoice == "gpu" || (windowOwnPick && engine::window::Window::GpuDeviceAvailable(&noGpuDevice)));
    std::string glFailure;
    auto window = engine::window::Window::Create(manifest.productName, w, h, mOptions.headless, windowGl, &glFailure);
    std::unique_ptr<engine::render::FrameRenderer> renderer;
    if (!window->headless() || mOptions.screenshot) renderer = std::make_unique<engine::render::FrameRenderer>();
    // The GPU that was asked for and cannot be had: one line says why.
    auto cpuBecause = [&](const std::string& why) {
        engine::Debug::LogWarning("Renderer: the CPU draws the frames, the GPU cannot: " + why);
    };
    if (renderer && !window->headless()) {
        if (const auto* gl = window->gl()) {
            std::string why;
            if (renderer->UseGpu(gl->getProc, gl->desktop, &why)) {
                std::fprintf(stderr, "lumen: drawing on the GPU (%s)\n", gl->name.c_str());
            } else {
                // A window made for GL shows CPU frames only through a renderer of SDL's: the
                // CPU's frames go to a plain window instead.
                renderer.reset();
                window = engine::window::Window::Create(manifest.productName, w, h, mOptions.headless);
                renderer = std::make_unique<engine::render::FrameRenderer>();
                cpuBecause(why);
            }
        } else if (windowGl) {
            cpuBecause(glFailure);
        } else if (windowOwnPick) {
            engine::Debug::Log("Renderer: the CPU draws the frames: " + noGpuDevice);
        }
    } else if (renderer && renderChoice == "gpu") {
        std::string why;
        if (renderer->UseGpu(&why))
            std::fprintf(stderr, "lumen: drawing on the GPU (OpenGL ES 3 through EGL)\n");
        else
            cpuBecause(why);
    }
    if (!window->headless())
        runtime.AddHook(engine::Runtime::Phase::EndOfFrame, [&] {
            // A GPU frame goes from the GPU's framebuffer to the window's, never through memory.
            if (renderer->gpu() && window->gl()) {
                const uint64_t version = renderer->DrawFrame();
                window->PresentGl(version, [&](int width, int height) { renderer->gpu()->PresentTo(width, height); });
                return;
            }
            window->Present(renderer->frame(), [&](uint64_t version, std::vector<engine::RectInt>& out) {
                return renderer->ChangedSince(version, out);
            });
        });
    engine::input::Input::EnsureInstalled();
    bool warnedNoEventSystem = false;
    runtime.AddHook(engine::Runtime::Phase::AfterUpdate, [&] {
        overlay.CheckDismiss();
        // Without an event system the UI never hears a pointer; say so once.
        if (!warnedNoEventSystem && engine::input::Input::GetMouseButtonDown(0) && !engine::ui::EventSystem::current()) {
            warnedNoEventSystem = true;
            engine::Debug::LogWarning(
                "A click reached a scene without an EventSystem, so no button or other control hears it: "
                "add an object with an EventSystem component (the UI root of a game usually holds it)");
        }
    });

    engine::ManualClock manual;
    WindowClock real(*window);
    engine::Clock& clock = mOptions.headless && !mOptions.realClock ? static_cast<engine::Clock&>(manual) : real;
    engine::FrameLoop loop(runtime, clock);
    // Headless, only the captured frame is drawn: the run's last, at its end, while all it shows
    // still stands (objects destroyed with a frame take their textures along). The other frames
    // keep their draw lists alone.
    double loopStart = 0;
    int loopFrames = 0;
    auto lastFrame = [&] {
        int ran = runtime.frameCount() - loopFrames;
        return engine::Application::isQuitting() || (mOptions.frames && ran >= *mOptions.frames) ||
               (mOptions.seconds && clock.Now() - loopStart >= *mOptions.seconds - 1e-9) ||
               (replay && replay->EndsAt(runtime.frameCount() + 1, runtime.unscaledTime()));
    };
    if (window->headless() && renderer) {
        renderer->SetDrawEachFrame(false);
        runtime.AddHook(engine::Runtime::Phase::EndOfFrame, [&] {
            if (lastFrame()) renderer->frame();
        });
    }
    loop.SetBeforeFrame([&] {
        if (!window->PumpEvents()) return false;
        if (mFrameHook) mFrameHook();
        // On the manual clock a frame takes no time, so frames would race through work that
        // runs beside them (transfers, unpacking) and a frame count would say little. Each frame
        // waits a little for that work's next step instead.
        if (mOptions.headless && !mOptions.realClock) {
            auto& transfers = engine::net::WebRequestDriver::Instance();
            if (transfers.ActiveCount() > 0)
                transfers.Wait(HEADLESS_WAIT_MS);
            else
                engine::BackgroundWork::WaitForProgress(std::chrono::milliseconds(HEADLESS_WAIT_MS));
        }
        if (replay) {
            replay->QueueDue(runtime.frameCount() + 1, runtime.unscaledTime(), engine::Screen::height());
            if (replay->ended() || !replay->failure().empty()) return false;
        }
        return true;
    });
    loopStart = clock.Now();
    loopFrames = runtime.frameCount();
    int frames = loop.Run({mOptions.frames, mOptions.seconds});
    // A replay that could not reach its screen fails the run, and writes no screenshot.
    std::string replayFailure;
    if (replay && !replay->failure().empty())
        replayFailure = replay->failure();
    else if (replay && !replay->Waiting().empty())
        replayFailure = mOptions.input.value_or("input") + ": the run ended after " + std::to_string(frames) +
                        " frames while waiting for " + replay->Waiting();
    // A last frame not foreseen at its end (a quit from a destroy, an end step just after a wait)
    // left a draw list whose textures may be gone: the frame is made anew from the scene as it
    // stands.
    if (window->headless() && renderer && replayFailure.empty() && renderer->rasterizer().pending()) {
        renderer->Render();
        renderer->frame();
    }
    // The scripts hear the quit (window closed, Application.Quit or the run's end) while
    // everything still stands.
    engine::Application::NotifyLifecycle(engine::AppLifecycle::Quit);
    if (!window->headless()) std::fprintf(stderr, "lumen: %d frames, %d presented\n", frames, window->presentedFrames());

    if (!replayFailure.empty()) {
        std::fprintf(stderr, "lumen: %s\n", replayFailure.c_str());
        return 1;
    }
    if (mOptions.screenshot && mOptions.gpuScreenshot) {
        std::string why;
        std::unique_ptr<engine::Texture2D> gpu = renderer->RedrawOnGpu(&why);
        try {
            if (!gpu) throw std::runtime_error(why);
            engine::AtomicFile::Write(*mOptions.gpuScreenshot, gpu->EncodePNG());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumen: cannot write the GPU screenshot %s: %s\n", mOptions.gpuScreenshot->c_str(),
                         e.what());
            return 1;
        }
    }
    if (mOptions.screenshot) {
        try {
            renderer->SavePNG(*mOptions.screenshot);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lumen: cannot write the screenshot %s: %s\n", mOptions.screenshot->c_str(), e.what());
            return 1;
        }
    }
    if (mOptions.strict && strictErrors > 0) {
        std::fprintf(stderr, "lumen: --strict: %d script error%s; the first: %s\n", strictErrors,
                     strictErrors == 1 ? "" : "s", firstError.c_str());
        return STRICT_EXIT;
    }
    return engine::Application::exitCode();
}

}  // namespace lumen::player
