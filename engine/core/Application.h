// core: where the application lives on disk and how it runs (paths, frame rate, quit).
#pragma once
#include <functional>
#include <string>

namespace engine {

// What the application goes through beside its frames: losing the user (window minimised or
// focus lost, a phone sent to the background), getting them back, and ending.
enum class AppLifecycle { Pause, Resume, Quit };

class Application {
public:
    // The writable folder that belongs to the application and survives restarts.
    static const std::string& persistentDataPath();
    // The read-only folder (or URL) of files shipped inside the application package.
    static const std::string& streamingAssetsPath();
    // The application package folder itself.
    static const std::string& dataPath();
    static const std::string& productName();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // -1 means never sleep.
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    static void Quit(int exitCode = 0);
    static bool isQuitting();
    static int exitCode();

    // Listeners hear pauses, resumes and the quit. The window reports pause and resume (only
    // changes pass: a second pause in a row is dropped); the player reports the quit once, when
    // the frames have stopped and before anything is saved or torn down.
    using LifecycleListener = std::function<void(AppLifecycle)>;
    static int AddLifecycleListener(LifecycleListener listener);
    static void RemoveLifecycleListener(int token);
    static void NotifyLifecycle(AppLifecycle event);
    static bool isPaused();

    // Set by the player (and by tests) before anything runs. The persistent folder is created.
    static void Configure(const std::string& dataPath, const std::string& streamingAssetsPath,
                          const std::string& persistentDataPath, const std::string& productName);
    // Forgets a quit request and restores the default frame rate and sleep timeout (tests).
    static void ResetRunState();
};

// Screen size in pixels, as the window or the headless frame has it.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
