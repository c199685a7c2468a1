// lumen: `lumen templates [--check FILE]`: the template reference (every component type a
// template or scene may name, its fields, their value types and defaults) as Markdown, made from
// the type registry so that it cannot drift from the code; --check compares it with a file.
#pragma once
#include <string>

namespace lumen::player {

class TemplatesCommand {
public:
    // argv[1] is "templates". Answers the process exit code.
    static int Run(int argc, char** argv);
    // The reference, for every registered type (RegisterAllModules must have run).
    static std::string Markdown();
};

}  // namespace lumen::player
