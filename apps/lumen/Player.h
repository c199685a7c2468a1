// lumen: plays an application package: sets up the application folders, registers every
// component type, loads scene 0 and runs frames.
#pragma once
#include "PlayerOptions.h"

namespace lumen::player {

class Player {
public:
    explicit Player(PlayerOptions options) : mOptions(std::move(options)) {}
    // Answers the process exit code.
    int Run();

    // "<XDG data home or ~/.local/share>/lumen/<product>", with the product name made safe.
    static std::string DefaultDataDir(const std::string& productName);

private:
    PlayerOptions mOptions;
};

}  // namespace lumen::player
