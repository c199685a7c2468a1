/*
 * Keeps the process-wide application and screen settings in one state object behind static
 * accessors. Quitting is only a request: it sets a flag that the running code has to poll through
 * isQuitting, while listeners hear of it separately through NotifyLifecycle. ResetRunState clears
 * what belongs to a single run.
 */
#include "engine/core/Application.h"

#include <atomic>
#include <filesystem>
#include <map>

#include "engine/core/PlayerPrefs.h"

namespace engine {
namespace {
struct AppState {
    std::string dataPath;
    std::string streamingAssetsPath;
    std::string persistentDataPath;
    std::string productName = "Lumen";
    int targetFrameRate = -1;
    int sleepTimeout = -2;  // the engine's "system setting"
    std::atomic<bool> quitting{false};
    int exitCode = 0;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::map<int, Application::LifecycleListener> lifecycle;
    int nextLifecycleToken = 1;
    bool paused = false;
    bool quitNotified = false;
};
// Built on first use, so it is ready even for code that runs during static initialisation.
AppState& S() {
    static AppState state;
    return state;
}
}  // namespace

const std::string& Application::persistentDataPath() { return S().persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return S().streamingAssetsPath; }
const std::string& Application::dataPath() { return S().dataPath; }
const std::string& Application::productName() { return S().productName; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
int Application::sleepTimeout() { return S().sleepTimeout; }
void Application::SetSleepTimeout(int value) { S().sleepTimeout = value; }

void Application::Quit(int exitCode) {
    // Stored before the flag, so whoever sees quitting set also finds the matching exit code.
    S().exitCode = exitCode;
    S().quitting = true;
    PlayerPrefs::Save();
}
bool Application::isQuitting() { return S().quitting; }
int Application::exitCode() { return S().exitCode; }

int Application::AddLifecycleListener(LifecycleListener listener) {
    // Tokens count up and are not reused, so an old token cannot remove a newer listener.
    int token = S().nextLifecycleToken++;
    S().lifecycle[token] = std::move(listener);
    return token;
}

void Application::RemoveLifecycleListener(int token) { S().lifecycle.erase(token); }

void Application::NotifyLifecycle(AppLifecycle event) {
    auto& s = S();
    if (event == AppLifecycle::Quit) {
        // Quit is delivered once per run; ResetRunState allows it again.
        if (s.quitNotified) return;
        s.quitNotified = true;
    } else {
        // Any event here other than Pause counts as a resume. Repeats are dropped, so Pause,
        // Pause, Resume reaches listeners as Pause, Resume, and a resume without an earlier pause
        // reaches no one.
        bool pause = event == AppLifecycle::Pause;
        if (pause == s.paused) return;
        s.paused = pause;
    }
    // A copy: a listener may remove itself (a script state closing in its quit call).
    auto listeners = s.lifecycle;
    // Runs in token order, which is the order of registration. The lookup skips a listener that an
    // earlier one removed during this round; one added meanwhile is not in the copy and waits for
    // the next event.
    for (auto& [token, listener] : listeners)
        if (s.lifecycle.count(token)) listener(event);
}

bool Application::isPaused() { return S().paused; }

void Application::Configure(const std::string& dataPath, const std::string& streamingAssetsPath,
                            const std::string& persistentDataPath, const std::string& productName) {
    auto& s = S();
    s.dataPath = dataPath;
    s.streamingAssetsPath = streamingAssetsPath;
    s.persistentDataPath = persistentDataPath;
    s.productName = productName;
    // Creates missing parent folders as well, accepts a folder that exists, and throws
    // std::filesystem::filesystem_error on failure.
    if (!persistentDataPath.empty()) std::filesystem::create_directories(persistentDataPath);
}

// Paths, product name, screen size and registered listeners survive the reset. The values must
// match the defaults in AppState, so that a later run starts like the first.
void Application::ResetRunState() {
    auto& s = S();
    s.quitting = false;
    s.exitCode = 0;
    s.paused = false;
    s.quitNotified = false;
    s.targetFrameRate = -1;
    s.sleepTimeout = -2;
}

int Screen::width() { return S().screenWidth; }
int Screen::height() { return S().screenHeight; }
void Screen::SetSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

}  // namespace engine
