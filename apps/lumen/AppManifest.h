// lumen: the application package's app.json: product name, screen size and scene list.
#pragma once
#include <string>
#include <vector>

namespace lumen::player {

struct AppManifest {
    std::string productName;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<std::string> scenes;
    // The game's renderer when the command line names none: "gpu", "cpu", or "auto" or empty (the
    // player's own pick).
    std::string renderer;

    // Throws std::runtime_error naming the file and the problem.
    static AppManifest Load(const std::string& appDir);
};

}  // namespace lumen::player
