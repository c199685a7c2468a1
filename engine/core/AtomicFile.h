// core: writes a file so that a crash never leaves a half-written file under the final name.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Writes to "<path>.tmp-<pid>", flushes it to disk and renames it over `path`. Missing parent
    // folders are created. Throws std::runtime_error naming the path on failure.
    static void Write(const std::string& path, std::string_view bytes);
};

}  // namespace engine
