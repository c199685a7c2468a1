// lua: the one object the runtime asks for a script's bytes whenever a script is run or
// required by name. This base reads plain files along the runtime's search paths; the host's
// loaders derive from it (one reads script bundles, one downloaded and built-in scripts).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine::lua {

class LuaFileLoader {
public:
    // A new loader becomes the runtime's current one; when it goes, the one before it returns.
    LuaFileLoader();
    virtual ~LuaFileLoader();
    LuaFileLoader(const LuaFileLoader&) = delete;
    LuaFileLoader& operator=(const LuaFileLoader&) = delete;

    // The current loader; a plain one when no other has been made.
    static LuaFileLoader& Current();

    // Whether scripts are read from script bundles instead of plain files.
    bool beZip() const { return mBeZip; }
    void SetBeZip(bool value) { mBeZip = value; }

    // The bytes of a script ("ui/main.lua", "main.lua"), or none.
    virtual std::optional<std::string> ReadFile(const std::string& fileName);
    // The chunk name a script runs under, which its errors and tracebacks show ("@ui/main.lua").
    virtual std::string ChunkName(const std::string& fileName) const { return "@" + fileName; }
    // The text that lists every place searched for a script that was not found: one
    // "\n\tno file '...'" per place.
    virtual std::string FindFileError(const std::string& fileName);

    // The runtime's search paths: patterns in which "?" stands for the script name without
    // ".lua" ("/game/Lua/?.lua"). Shared by every loader of the process.
    static void AddSearchPath(const std::string& pattern, bool front = false);
    static void RemoveSearchPath(const std::string& pattern);
    static const std::vector<std::string>& SearchPaths();
    static void ClearSearchPaths();

    // The runtime's own reading: the first search path at which the script exists.
    std::optional<std::string> FindFile(const std::string& fileName) const;

protected:
    // Bundle reading, for loaders that have bundles; none here.
    virtual std::optional<std::string> ReadBundleFile(const std::string& fileName) { return std::nullopt; }

private:
    bool mBeZip = false;
};

}  // namespace engine::lua
