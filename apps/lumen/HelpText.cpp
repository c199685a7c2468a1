/*
 * Holds the help of the commands as fixed texts and picks one by exact name. The name list and the
 * lookup are separate and do not check each other, so a new command needs an entry in the list, a
 * branch in the lookup and a mention in the text of help.
 */
#include "HelpText.h"

namespace lumen::player {

// The closing null lets a caller walk the list without knowing its length; it must stay last.
const char* const HelpText::COMMANDS[] = {"run", "dev", "new", "templates", "api", "help", nullptr};

// The comparison is case-sensitive and takes no abbreviations. The answer points to a string
// literal that lives as long as the program, so the caller must not free it.
const char* HelpText::For(const std::string& command) {
    // Adjacent literals join into one string, so each line carries its own newline. Player::Run
    // gives the options their meaning: the memory limit is shifted left by 20 bits, making 64 MiB
    // 67108864 bytes, and a limit that is not given keeps the script state's default. The statuses
    // 1 and 3 are those Player::Run returns, so a change there belongs here too.
    if (command == "run")
        return "usage: lumen run APP_DIR [--data DIR] [--headless] [--frames N | --seconds S]\n"
               "                 [--screenshot FILE.png] [--size WxH] [--input FILE] [--strict]\n"
               "                 [--script-time-limit S] [--script-memory-limit MIB]\n"
               "Plays an application package (app.json, Scenes/, Resources/, StreamingAssets/ written by\n"
               "lumen-pack) through the update pipeline, in a window or headless.\n"
               "  --data DIR           the game's preferences and resource cache (default: a folder per\n"
               "                       product under the user's data folder)\n"
               "  --headless           no window; frames on a manual clock unless --seconds\n"
               "  --frames N, --seconds S  the run's length (default: until the window closes or the game quits)\n"
               "  --screenshot FILE    writes the last frame as PNG\n"
               "  --size WxH           the screen size instead of app.json's\n"
               "  --strict             any script error ends the run with exit status 3, as does a package\n"
               "                       that was never packed\n"
               "  --script-time-limit S  seconds one host call into the scripts may run (0: none)\n"
               "  --script-memory-limit MIB  the script state's memory cap\n"
               "  --input FILE         replays a file of lines 'TIME EVENT ...' (TIME: seconds, or frames as '20f';\n"
               "                       EVENT: down|move|up|click X Y, scroll DX DY, text \"...\", key\n"
               "                       backspace|return|a-z, gyro X Y Z, end), and 'wait [S] log TEXT' /\n"
               "                       'wait [S] active PATH', which hold the later lines (their TIMEs then count\n"
               "                       from the wait) until the log shows TEXT or the object at PATH is active;\n"
               "                       a wait longer than S seconds (30) fails the run\n"
               "Exit status: 0 on a clean quit, 1 on a failed start or replay, 2 on a bad command line,\n"
               "3 under --strict after a script error.\n";
    // The restart cases mirror DevReload: WhyRestart names main.lua, paths that are neither Lua
    // scripts nor under Assets/ (the build settings among them) and removed files, while a reason
    // from Apply is the failed reload.
    if (command == "dev")
        return "usage: lumen dev SRC_DIR [--app APP_DIR] [run options]\n"
               "Packs the source tree into a scratch server folder, plays it through the real update\n"
               "pipeline and watches the tree. A saved script module is reloaded in place (its chunk runs\n"
               "again, its table keeps its identity and the game its state) and a saved template or asset\n"
               "reloads its bundle; the global onreload(changed) then hears the changed paths. main.lua,\n"
               "the build settings and removed files restart the game in the same process, as does a\n"
               "reload that fails (one line says why) and the R key. A change that does not pack shows its\n"
               "problems over the game and changes nothing.\n"
               "  --app APP_DIR  the application package (default: app/ beside SRC_DIR)\n"
               "  the options of lumen run apply (--headless, --seconds, --input, --screenshot, ...)\n";
    // NewCommand::Write enforces the last sentence and throws for a folder that holds anything.
    if (command == "new")
        return "usage: lumen new DIR\n"
               "Writes a minimal game that packs and plays: DIR/src (scripts, a template, the build\n"
               "settings) and DIR/app (the application package). DIR must be new or empty.\n";
    // The check compares bytes, so a different line ending counts as a difference, and a FILE that
    // cannot be read also gives 1.
    if (command == "templates")
        return "usage: lumen templates [--check FILE]\n"
               "Prints the template reference (Markdown): every component type a template may name, with\n"
               "its fields, their value types, defaults and meaning. --check FILE exits 1 when FILE differs.\n";
    if (command == "api")
        return "usage: lumen api [--stubs] [--check FILE]\n"
               "Prints every class and member the scripts see, as Markdown, or with --stubs as annotated\n"
               "stubs for a Lua language server (LuaLS), the frame-loop globals the host calls included.\n"
               "--check FILE exits 1 when FILE differs from what it would print (docs/api.md).\n";
    // The commands are spelled out here by hand, not built from COMMANDS.
    if (command == "help")
        return "usage: lumen help [COMMAND]\n"
               "The commands: run, dev, new, templates, api. `lumen COMMAND --help` says the same.\n";
    // Null rather than an empty text lets the caller tell an unknown command from a known one.
    return nullptr;
}

}  // namespace lumen::player
