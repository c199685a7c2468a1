// util: Util's way to the script manager, and the memory release.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace lumen::Util {

// Calls the script function `module`.`func` through the facade's script manager with the
// values of `args`: its results, or nothing when there is no script manager or no such
// function. No log line either way.
std::optional<std::vector<std::any>> CallMethod(const std::string& module, const std::string& func,
                                                const std::vector<std::any>& args = {});
// Frees memory: the heap's free pages, the assets nothing references (the unload starts
// now and ends with the frame), and the script state's garbage when there is a script manager.
void ClearMemory();

}  // namespace lumen::Util
