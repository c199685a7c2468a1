// util: what the host's helpers need of the script manager, which sits above them: calls of
// script functions by dotted name and a collection of the script state.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace lumen {

class IScriptManager {
public:
    virtual ~IScriptManager() = default;
    // The function's results, or nothing when no such function exists.
    virtual std::optional<std::vector<std::any>> CallFunction(const std::string& name,
                                                              const std::vector<std::any>& args) = 0;
    // A full collection of the script state.
    virtual void LuaGC() = 0;
};

}  // namespace lumen
