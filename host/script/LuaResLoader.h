// script: the loader of plain script files for script states made outside the script manager:
// the downloaded-scripts folder first, then the built-in resources ("Lua/<name>"), then the
// runtime's search paths.
#pragma once
#include <optional>
#include <string>

#include "engine/lua/LuaFileLoader.h"

namespace lumen {

class LuaResLoader : public engine::lua::LuaFileLoader {
public:
    // Becomes the runtime's current loader, with bundle reading off.
    LuaResLoader();

    std::optional<std::string> ReadFile(const std::string& fileName) override;
    // The file under LuaConst::luaResDir() (a rooted name is taken as it is).
    std::optional<std::string> ReadDownLoadFile(std::string fileName);
    // The built-in text asset "Lua/<name>.lua".
    std::optional<std::string> ReadResourceFile(std::string fileName);
    std::string FindFileError(const std::string& fileName) override;
};

}  // namespace lumen
