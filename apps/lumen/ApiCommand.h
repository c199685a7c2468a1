// lumen: `lumen api [--stubs]`: prints every class and member the scripts see, from the binding
// registry, as Markdown or as annotated Lua stubs for editors' Lua language servers.
#pragma once

namespace lumen::player {

class ApiCommand {
public:
    // argv[1] is "api". Answers the process exit code.
    static int Run(int argc, char** argv);
    static const char* Usage();
};

}  // namespace lumen::player
