// lumen: the player.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ApiCommand.h"
#include "Player.h"
#include "PlayerOptions.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "api") return lumen::player::ApiCommand::Run(argc, argv);
    lumen::player::PlayerOptions options;
    try {
        options = lumen::player::PlayerOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "lumen: %s\n%s", e.what(), lumen::player::PlayerOptions::Usage());
        return 2;
    }
    try {
        return lumen::player::Player(options).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: %s\n", e.what());
        return 1;
    }
}
