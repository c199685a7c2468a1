#include "Player.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AppManifest.h"
#include "Modules.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace fs = std::filesystem;

namespace lumen::player {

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

    RegisterAllModules();

    engine::Runtime runtime;
    engine::SceneManager::SetScenes(manifest.scenes);
    try {
        engine::SceneManager::LoadSceneNow(0);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Cannot load the first scene: ") + e.what());
        return 1;
    }

    // There is no window in this build: every run paces itself, headless runs on the manual
    // clock so that N frames are deterministic and take no wall time.
    engine::ManualClock manual;
    engine::RealClock real;
    engine::Clock& clock = mOptions.headless ? static_cast<engine::Clock&>(manual) : real;
    engine::FrameLoop loop(runtime, clock);
    loop.Run({mOptions.frames, mOptions.seconds});
    return engine::Application::exitCode();
}

}  // namespace lumen::player
