// core: where the application lives on disk and how it runs (paths, frame rate, quit).
#pragma once
#include <string>

namespace engine {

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
