// script: the loader of plain script files for script states made outside the script manager:
// the downloaded-scripts folder first, then the built-in resources ("Lua/<name>"), then the
// runtime's search paths. A name read from the downloaded folder stays inside it: one with a ".."
// part, a rooted one elsewhere, or one that a link inside leads out of is refused with one line
// and looked for nowhere else. With update keys in the package, a downloaded file runs only when a
// signed list of the cache vouches for its bytes under its name (VouchedScripts).
#pragma once
#include <optional>
#include <string>

#include "engine/lua/LuaFileLoader.h"
#include "host/script/VouchedScripts.h"

namespace lumen {

class LuaResLoader : public engine::lua::LuaFileLoader {
public:
    // Becomes the runtime's current loader, with bundle reading off.
    LuaResLoader();

    std::optional<std::string> ReadFile(const std::string& fileName) override;
    // The file under LuaConst::luaResDir() (a rooted name inside it is taken as it is).
    std::optional<std::string> ReadDownLoadFile(std::string fileName);
    // The built-in text asset "Lua/<name>.lua".
    std::optional<std::string> ReadResourceFile(std::string fileName);
    std::string FindFileError(const std::string& fileName) override;

private:
    // `refused`: the name would leave the folder (logged).
    std::optional<std::string> ReadDownloaded(std::string fileName, bool& refused);

    std::optional<VouchedScripts> mVouched;  // the cache's signed lists, read on first need
};

}  // namespace lumen
