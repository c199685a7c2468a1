/*
 * Writes a generated page to standard output or compares it with a file byte for byte, printing
 * the command that regenerates it when they differ.
 */
#include "PageOutput.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace lumen::player {

int PrintOrCheckPage(const std::string& text, const std::string& check, const char* source, const std::string& command) {
    if (check.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ifstream in(check, std::ios::binary);
    std::ostringstream have;
    have << in.rdbuf();
    // The stream is tested too, so a file that cannot be opened fails even against an empty page.
    if (in && have.str() == text) return 0;
    std::fprintf(stderr, "lumen: %s does not match the %s; write it again with: %s > %s\n", check.c_str(), source,
                 command.c_str(), check.c_str());
    return 1;
}

}  // namespace lumen::player
