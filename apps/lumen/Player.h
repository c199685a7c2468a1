// lumen: plays an application package: sets up the application folders, registers every
// component type, loads scene 0 and runs frames.
#pragma once
#include <functional>

#include "PlayerOptions.h"

namespace lumen::player {

class ErrorOverlay;

class Player {
public:
    explicit Player(PlayerOptions options) : mOptions(std::move(options)) {}
    // Answers the process exit code.
    int Run();
    // Called before every frame, once the scene runs (lumen dev watches its sources here).
    void SetFrameHook(std::function<void()> hook) { mFrameHook = std::move(hook); }
    // Hides the script error panel (lumen dev, once a save has mended the game).
    void DismissErrorPanel();

    // "<XDG data home or ~/.local/share>/lumen/<product>", with the product name made safe.
    static std::string DefaultDataDir(const std::string& productName);

private:
    PlayerOptions mOptions;
    std::function<void()> mFrameHook;
    ErrorOverlay* mOverlay = nullptr;  // while Run runs
};

}  // namespace lumen::player
