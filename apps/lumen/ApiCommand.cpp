/*
 * Prints the script API by registering the modules, binding them into a new script state and
 * letting a writer turn that state's binder into text. Registration comes first so that the
 * binding finds the modules. The exit code is 0 for a listing, 1 when binding throws and 2 for an
 * unknown option.
 */
#include "ApiCommand.h"

#include <cstdio>
#include <exception>
#include <string>

#include "host/shell/Modules.h"
#include "engine/core/Debug.h"
#include "engine/lua/LuaApiWriter.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaState.h"

namespace lumen::player {

const char* ApiCommand::Usage() { return "usage: lumen api [--stubs]\n"; }

int ApiCommand::Run(int argc, char** argv) {
    bool stubs = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--stubs") {
            stubs = true;
        } else {
            std::fprintf(stderr, "lumen: unknown option '%s'\n%s", a.c_str(), Usage());
            return 2;
        }
    }
    RegisterAllModules();
    // The listing is what a fresh script state gets bound, so it is made from one.
    engine::lua::LuaState state;
    try {
        state.BindAll();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: the bindings are inconsistent: %s\n", e.what());
        return 1;
    }
    engine::lua::LuaApiWriter writer(state.binder());
    std::string text = stubs ? writer.Stubs() : writer.Markdown();
    // Written by length rather than as a format string, so percent signs in the listing come out
    // unchanged.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace lumen::player
