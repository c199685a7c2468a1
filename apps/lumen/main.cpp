// lumen: the player.
#include <cstdio>
#include <stdexcept>

#include "Player.h"
#include "PlayerOptions.h"

int main(int argc, char** argv) {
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
