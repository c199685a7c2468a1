// lumen: `lumen new DIR`: writes a minimal game that packs and plays as it stands: DIR/src (the
// source tree lumen-pack reads) and DIR/app (the application package the player plays).
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace lumen::player {

class NewCommand {
public:
    // argv[1] is "new". Answers the process exit code.
    static int Run(int argc, char** argv);
    // Writes the starter into `dir` (which must not exist or be empty). Throws on failure.
    static void Write(const std::string& dir);
    // Path under DIR -> content.
    static const std::vector<std::pair<std::string, std::string>>& Files();
};

}  // namespace lumen::player
