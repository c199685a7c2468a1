// lumen: the command line of the player.
#pragma once
#include <optional>
#include <string>

namespace lumen::player {

struct PlayerOptions {
    std::string command;  // "run"
    std::string appDir;
    std::string dataDir;  // empty: the per-product folder under the user's data folder
    bool headless = false;
    bool strict = false;
    bool realClock = false;  // headless frames at the real pace (lumen dev: a person edits meanwhile)  // a script error
                             // ends the run with a non-zero status
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::string> screenshot;
    std::optional<std::pair<int, int>> size;
    std::optional<std::string> input;          // a file of timed pointer events and typed text to replay
    std::optional<double> scriptTimeLimit;     // seconds one host call into the scripts may run; 0: none
    std::optional<int> scriptMemoryLimitMiB;   // the script state's memory cap
    std::optional<std::string> renderer;       // "gpu", "cpu" or "auto"; unset: the game's own choice
    std::optional<std::string> gpuScreenshot;  // the last frame drawn again on the GPU (renderer checks)

    // Throws std::invalid_argument with a message fit for the user.
    static PlayerOptions Parse(int argc, char** argv);
    static const char* Usage();
    // Reads one run option at argv[i] (moving i past its value); false when it is none.
    static bool ParseRunOption(PlayerOptions& o, int argc, char** argv, int& i);
};

}  // namespace lumen::player
