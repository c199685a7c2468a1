// pack: the files of a game's source tree as the packer and its source check both read them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace lumen::pack {

// Every regular file under `root`, as sorted "/"-separated relative paths; hidden files and
// folders are left out (editor and system droppings). Empty when `root` is not a folder.
std::vector<std::string> SourceFiles(const std::filesystem::path& root);

}  // namespace lumen::pack
