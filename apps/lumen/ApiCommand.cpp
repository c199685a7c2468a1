/*
 * Builds the script API listing from a newly bound LuaState and adds the globals that a game
 * defines itself, which come from a hand-written table. That one table feeds both the Lua stubs
 * and the Markdown, so a new host call needs a single entry there. Run reads the options, binds
 * the state, composes the text in the chosen form and hands it to PrintOrCheckPage, whose result
 * becomes the exit code. Bad options end with 2 and failed bindings with 1, before any page is
 * made.
 */
#include "ApiCommand.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PageOutput.h"
#include "engine/core/Debug.h"
#include "engine/lua/LuaApiWriter.h"
#include "engine/lua/LuaBinder.h"
#include "engine/lua/LuaState.h"
#include "host/shell/Modules.h"

namespace lumen::player {

namespace {

// The globals a game defines and the host calls: no binding lists them, so they are written
// here, beside the listing the bindings give.
struct HostCall {
    const char* name;
    std::vector<std::pair<const char*, const char*>> params;  // name, type
    // Must stay on one line: it follows a single "---" in the stubs and fills one table cell in
    // the Markdown, where a line break or a "|" would break the row.
    const char* doc;
};

const std::vector<HostCall>& HostCalls() {
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid.
    static const std::vector<HostCall> calls = {
        {"main", {}, "Called once, after Lua/main.lua ran: the game starts here. The only one a game must define."},
        {"Update",
         {{"dt", "number"}, {"udt", "number"}},
         "Called every frame with the frame's seconds, scaled by the time scale (dt) and real (udt)."},
        {"LateUpdate", {}, "Called every frame after every Update and the staged tasks of the frame."},
        {"FixedUpdate",
         {{"dt", "number"}},
         "Called at every fixed physics step (dt: the step, 0.02 s), before the frame's Update."},
        {"onpause", {}, "The window lost the player (the phone went to the background): save the progress here."},
        {"onresume", {}, "The player is back."},
        {"onquit", {}, "The game ends (window closed, Application.Quit, the end of a headless run); it has 0.5 s."},
        {"onreload",
         {{"changed", "string[]"}},
         "lumen dev reloaded changed scripts or assets in place; changed lists their source paths "
         "(\"Lua/Logic/Shop.lua\")."},
    };
    return calls;
}

std::string HostCallStubs() {
    std::string out = "\n-- The globals a game defines and the host calls (all optional but main).\n";
    for (const auto& c : HostCalls()) {
        out += "\n--- " + std::string(c.doc) + "\n";
        std::string args;
        for (const auto& [name, type] : c.params) {
            // The annotations go between the description and the function line, and the same pass
            // collects the bare names: Update gives "dt, udt" and so "function Update(dt, udt)
            // end".
            out += "---@param " + std::string(name) + " " + type + "\n";
            args += (args.empty() ? "" : ", ") + std::string(name);
        }
        out += "function " + std::string(c.name) + "(" + args + ") end\n";
    }
    return out;
}

std::string HostCallMarkdown() {
    std::string out =
        "\n## The globals the host calls\n\nA game defines them; all but `main` are optional.\n\n"
        "| Global | When |\n|---|---|\n";
    for (const auto& c : HostCalls()) {
        std::string args;
        // Here the types go into the signature itself: "dt: number, udt: number" for Update.
        for (const auto& [name, type] : c.params) args += (args.empty() ? "" : ", ") + std::string(name) + ": " + type;
        out += "| `" + std::string(c.name) + "(" + args + ")` | " + c.doc + " |\n";
    }
    return out;
}

}  // namespace

const char* ApiCommand::Usage() { return "usage: lumen api [--stubs] [--check FILE]\n"; }

int ApiCommand::Run(int argc, char** argv) {
    bool stubs = false;
    std::string check;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--stubs") {
            stubs = true;
        } else if (a == "--check" && i + 1 < argc) {
            check = argv[++i];
        } else {
            // A "--check" given last, without a file, also ends up here, because its branch needs
            // a following argument.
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
    // The stubs get the host calls appended, while the Markdown writer takes them as an argument
    // and places them itself.
    std::string text = stubs ? writer.Stubs() + HostCallStubs() : writer.Markdown(HostCallMarkdown());
    return PrintOrCheckPage(text, check, "bindings", stubs ? "lumen api --stubs" : "lumen api");
}

}  // namespace lumen::player
