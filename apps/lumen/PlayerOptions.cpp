/*
 * Turns command line words into a PlayerOptions value or throws std::invalid_argument. Parse walks
 * the arguments and offers each one first to ParseRunOption, which fills the field of a known
 * option and moves the shared index past its value; what it declines is either the application
 * folder or an error. Whole numbers go through ParseInt. Paths are stored as given and not looked
 * up here, so one that does not exist still parses.
 */
#include "PlayerOptions.h"

#include <cstdlib>
#include <stdexcept>

namespace lumen::player {

// The text is written by hand, apart from the parser: an option added to ParseRunOption must be
// added here too. The pointer is to a string literal, so nobody frees it.
const char* PlayerOptions::Usage() {
    return "usage: lumen run APP_DIR [--data DIR] [--headless] [--frames N | --seconds S]\n"
           "                        [--screenshot FILE.png] [--size WxH] [--input FILE] [--strict]\n"
           "                        [--script-time-limit S] [--script-memory-limit MIB]\n"
           "                        [--renderer gpu|cpu|auto]\n"
           "       lumen dev SRC_DIR [--app APP_DIR] [run options]\n"
           "                                       plays the source tree and reloads every saved change in place\n"
           "                                       (R restarts the game)\n"
           "       lumen new DIR                   writes a minimal game (DIR/src, DIR/app)\n"
           "       lumen templates [--check FILE]  the template reference (Markdown) from the type registry\n"
           "       lumen api [--stubs] [--check FILE]  the script API as Markdown or LuaLS stubs\n"
           "       lumen help [COMMAND]            the help of a command (also: lumen COMMAND --help)\n"
           "  --strict  any script error ends the run with exit status 3\n"
           "  --renderer gpu|cpu|auto  draws on the GPU or on the CPU (the game's app.json may say which,\n"
           "                as \"renderer\"). With auto, or unchosen, a window draws on the GPU when the\n"
           "                machine has a GPU device (on Linux a render node in /dev/dri; the developer\n"
           "                setting LUMEN_GPU_DEVICE_DIR names another folder to look in), otherwise on\n"
           "                the CPU, and a headless run on the CPU. A window draws on the GPU through\n"
           "                its own GL context (OpenGL ES 3.0 or GL 3.3 core), a headless run through\n"
           "                EGL; a GPU that cannot be had falls back to the CPU with one line saying why\n"
           "  --gpu-screenshot FILE.png  with --screenshot: the same last frame drawn again on the GPU,\n"
           "                to compare the two renderers\n"
           "  --input FILE  replays a file of lines 'TIME EVENT ...' (TIME: seconds, or frames as '20f';\n"
           "                EVENT: down|move|up|click X Y, scroll DX DY, text \"...\", key backspace|return|a-z,\n"
           "                gyro X Y Z, end), and 'wait [S] log TEXT' / 'wait [S] active PATH', which hold\n"
           "                the later lines (their TIMEs then count from the wait) until the log shows TEXT\n"
           "                or the object at PATH is active; a wait longer than S seconds (30) fails the run\n";
}

namespace {
// Accepts 1 to 100000000, so the cast to int cannot overflow; a number too big for long comes back
// from strtol as LONG_MAX or LONG_MIN and fails the same range test.
int ParseInt(const std::string& flag, const std::string& v) {
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The empty text needs its own test because strtol leaves end at its terminator, as after a
    // good number. "20f" stops at the 'f' and is refused.
    if (v.empty() || *end || n <= 0 || n > 100000000)
        throw std::invalid_argument(flag + " needs a positive whole number, not '" + v + "'");
    return static_cast<int>(n);
}
}  // namespace

PlayerOptions PlayerOptions::Parse(int argc, char** argv) {
    PlayerOptions o;
    if (argc < 2) throw std::invalid_argument("no command given");
    o.command = argv[1];
    // Only "run" passes here; the other commands the usage text lists throw as unknown.
    if (o.command != "run") throw std::invalid_argument("unknown command '" + o.command + "'");
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Options go first so that their values are consumed with them: in "--frames 20 game", i
        // already stands on "20" when the loop steps on, and "game" becomes the folder.
        if (ParseRunOption(o, argc, argv, i)) continue;
        if (!a.empty() && a[0] == '-') {
            throw std::invalid_argument("unknown option '" + a + "'");
        } else if (o.appDir.empty()) {
            o.appDir = a;
        } else {
            throw std::invalid_argument("unexpected argument '" + a + "'");
        }
    }
    if (o.appDir.empty()) throw std::invalid_argument("run needs the application folder");
    // Tested after the loop, so the order of the two options does not matter. ParseRunOption does
    // not make this test itself.
    if (o.frames && o.seconds) throw std::invalid_argument("--frames and --seconds cannot be used together");
    return o;
}

// A repeated option overwrites the earlier value, so the last one wins. Fields whose option is
// absent are left as they were.
bool PlayerOptions::ParseRunOption(PlayerOptions& o, int argc, char** argv, int& i) {
    // Takes the next argument whatever it looks like, even one starting with '-', and leaves i on
    // it; the caller's loop then steps past.
    auto value = [&](const std::string& flag) -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
        return argv[++i];
    };
    {
        std::string a = argv[i];
        if (a == "--data") {
            o.dataDir = value(a);
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            o.frames = ParseInt(a, value(a));
        } else if (a == "--seconds") {
            std::string v = value(a);
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // Written as !(s > 0) rather than s <= 0 so that "nan", which strtod accepts, is
            // refused as well.
            if (v.empty() || *end || !(s > 0))
                throw std::invalid_argument("--seconds needs a positive number, not '" + v + "'");
            o.seconds = s;
        } else if (a == "--script-time-limit") {
            std::string v = value(a);
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // Zero is allowed and stored, which keeps "no limit" apart from an option not given.
            // The upper bound also turns away "inf".
            if (v.empty() || *end || !(s >= 0) || s > 1e6)
                throw std::invalid_argument(a + " needs a number of seconds (0 for none), not '" + v + "'");
            o.scriptTimeLimit = s;
        } else if (a == "--script-memory-limit") {
            o.scriptMemoryLimitMiB = ParseInt(a, value(a));
        } else if (a == "--renderer") {
            std::string v = value(a);
            if (v != "gpu" && v != "cpu" && v != "auto")
                throw std::invalid_argument("--renderer needs gpu, cpu or auto, not '" + v + "'");
            o.renderer = v;
        } else if (a == "--gpu-screenshot") {
            o.gpuScreenshot = value(a);
        } else if (a == "--screenshot") {
            o.screenshot = value(a);
        } else if (a == "--input") {
            o.input = value(a);
        } else if (a == "--size") {
            std::string v = value(a);
            auto x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size needs WxH, not '" + v + "'");
            // Splits at the first 'x': "640x480" gives 640 and 480. In "640x480x2" the second part
            // is "480x2", which ParseInt refuses, as it does the empty part of "x480".
            o.size = std::make_pair(ParseInt(a, v.substr(0, x)), ParseInt(a, v.substr(x + 1)));
        } else {
            // No value has been taken on this path, so i still points at the same argument and the
            // caller can judge it.
            return false;
        }
    }
    return true;
}

}  // namespace lumen::player
