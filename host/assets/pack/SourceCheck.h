// pack: SourceCheck, the checks a source tree passes before anything is built: every script
// compiles, every template names known component types and fields (when the type registry
// holds the types), every image and sound decodes, and Lua/main.lua exists. Each problem is one
// message naming its file, and one run finds them all, so a developer mends them in one go.
#pragma once
#include <string>
#include <vector>

#include "host/assets/pack/PackError.h"

namespace lumen::pack {

// Every problem of one check, each "file: what" (a script's as "file:line: what").
class PackErrors : public PackError {
public:
    explicit PackErrors(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return mProblems; }

private:
    std::vector<std::string> mProblems;
};

class SourceCheck {
public:
    // The problems of the tree at `source`, in file order; empty when it is sound. Template
    // component types and fields are checked against the type registry when `checkTypes`.
    static std::vector<std::string> Run(const std::string& source, bool checkTypes);
    // Throws PackErrors when Run finds anything.
    static void Require(const std::string& source, bool checkTypes);
};

}  // namespace lumen::pack
