// lumen: the player.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ApiCommand.h"
#include "DevCommand.h"
#include "NewCommand.h"
#include "Player.h"
#include "PlayerOptions.h"
#include "TemplatesCommand.h"

// Picks the command from argv[1]: help and the four tool commands return directly, and everything
// else, including no argument at all, goes to PlayerOptions::Parse and then the player.
int main(int argc, char** argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(lumen::player::PlayerOptions::Usage(), stdout);
        return 0;
    }
    if (command == "api") return lumen::player::ApiCommand::Run(argc, argv);
    if (command == "dev") return lumen::player::DevCommand::Run(argc, argv);
    if (command == "new") return lumen::player::NewCommand::Run(argc, argv);
    if (command == "templates") return lumen::player::TemplatesCommand::Run(argc, argv);
    lumen::player::PlayerOptions options;
    try {
        options = lumen::player::PlayerOptions::Parse(argc, argv);
    } catch (const std::invalid_argument& e) {
        // A bad command line gives status 2 together with the usage text, which sets it apart from
        // a failure while running, status 1.
        std::fprintf(stderr, "lumen: %s\n%s", e.what(), lumen::player::PlayerOptions::Usage());
        return 2;
    }
    // Covers both the construction of the player and its run, so an exception from either becomes
    // a one-line message.
    try {
        return lumen::player::Player(options).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: %s\n", e.what());
        return 1;
    }
}
