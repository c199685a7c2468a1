// lumen: the player.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ApiCommand.h"
#include "DevCommand.h"
#include "HelpText.h"
#include "NewCommand.h"
#include "Player.h"
#include "PlayerOptions.h"
#include "TemplatesCommand.h"

// Chooses what to run from argv[1]. Help requests are answered first, then the named subcommands
// receive the whole argument list, and whatever remains, including no argument, is parsed as
// options for the player. The exit code is 2 for an unknown help topic or invalid options and 1
// for an exception from the player.
int main(int argc, char** argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    using lumen::player::HelpText;
    if (command == "--help" || command == "-h" || (command == "help" && argc == 2)) {
        std::fputs(lumen::player::PlayerOptions::Usage(), stdout);
        return 0;
    }
    if (command == "help") {
        // argv[2] exists here: "help" with argc == 2 has already returned above, so argc is at
        // least 3.
        std::string of = argv[2];
        // A flag after "help" asks about help itself, so `help -h` looks up "help".
        const char* text = HelpText::For(of == "--help" || of == "-h" ? "help" : of);
        if (!text) {
            std::fprintf(stderr, "lumen: no command '%s'\n%s", argv[2], lumen::player::PlayerOptions::Usage());
            return 2;
        }
        std::fputs(text, stdout);
        return 0;
    }
    // COMMAND --help, wherever the flag stands.
    if (const char* text = HelpText::For(command))
        for (int i = 2; i < argc; ++i)
            if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
                std::fputs(text, stdout);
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
