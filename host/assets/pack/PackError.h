// assets/pack: the resource builder behind lumen-pack: reads a game's source tree (lumen-pack.json, the
// packing configuration, Assets/, Lua/, Patch/) and writes the server folder (bundles, version
// lists, configuration) and the application's packaged files (abfile.zip, Setting.xml).
//
// PackError is a fault in the sources; its message starts with the file it is about.
#pragma once
#include <stdexcept>
#include <string>

namespace lumen::pack {

class PackError : public std::runtime_error {
public:
    PackError(const std::string& file, const std::string& what) : std::runtime_error(file + ": " + what) {}
    // A message that names its files itself (several problems, one a line).
    explicit PackError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lumen::pack
