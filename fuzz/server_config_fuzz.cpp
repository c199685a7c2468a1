// The server configuration (config.txt): key=value lines, then the reads the host makes of it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The configuration is static and outlives a run, so it is emptied first to keep one input's
    // keys out of the next.
    lumen::GameConfig::Clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline but keeps a carriage return; empty input yields no lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    lumen::GameConfig::Set(lines);
    // Also exercises the single-string overload; front() needs a non-empty vector.
    if (!lines.empty()) lumen::GameConfig::Set(lines.front());
    for (const char* key : {"URL_RESOURCES_SERVER", "IS_VERIFY", "PAY_IP", "BGM", "VERSION", ""}) {
        (void)lumen::GameConfig::TryGet(key);
        (void)lumen::GameConfig::GetInt(key);
        (void)lumen::GameConfig::GetFloat(key);
        (void)lumen::GameConfig::GetBool(key);
    }
    return 0;
}
