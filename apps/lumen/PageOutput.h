// lumen: the generated reference pages (`lumen api`, `lumen templates`) printed, or checked against
// a file kept in the tree.
#pragma once
#include <string>

namespace lumen::player {

// Prints `text` when `check` is empty (exit status 0). Otherwise compares it with the file
// `check`: 0 when they are the same, else 1 and a line saying the file is stale, what it was
// made from (`source`) and the `command` that writes it again.
int PrintOrCheckPage(const std::string& text, const std::string& check, const char* source, const std::string& command);

}  // namespace lumen::player
