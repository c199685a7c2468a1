// lumen: the help of each command, for `lumen help COMMAND` and `lumen COMMAND --help`.
#pragma once
#include <string>

namespace lumen::player {

class HelpText {
public:
    // The help of `command` ("run", "dev", ...), or null for a command that does not exist.
    static const char* For(const std::string& command);
    // The commands, in the order the overview lists them.
    static const char* const COMMANDS[];
};

}  // namespace lumen::player
