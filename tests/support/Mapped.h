// Whether a file whose path contains `name` is mapped into this process (/proc/self/maps): for
// tests that a library comes into the process only when first used.
#pragma once
#include <fstream>
#include <string>

namespace testsupport {

inline bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
