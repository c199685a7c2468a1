// lumen-pack SRC_DIR --out SERVER_DIR --app APP_DIR [--base-url URL]: builds a game's resources.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/assets/pack/PackError.h"
#include "host/assets/pack/Packer.h"
#include "host/assets/pack/SourceCheck.h"
#include "host/shell/Modules.h"

namespace {

// Answers 2, which main returns for a bad command line and for --help alike; a build that fails
// answers 1, so a calling script can tell the two apart.
int Usage(const char* why) {
    std::fprintf(stderr, "lumen-pack: %s\nusage: lumen-pack SRC_DIR --out SERVER_DIR --app APP_DIR [--base-url URL] [--no-type-check]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    lumen::pack::PackOptions options;
    bool typeCheck = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i itself, through the reference capture, so the loop does not meet the value again
        // as an argument of its own. The value is taken as it stands, even with a leading dash: in
        // "--out --app x", --out gets "--app". With argc 4 and the flag at index 3 there is no
        // value, and null comes back.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (arg == "--out" || arg == "--app" || arg == "--base-url") {
            const char* v = value(arg.c_str());
            // The joined text is a temporary that lives until the end of this statement, long
            // enough for Usage to print it.
            if (!v) return Usage((arg + " needs a value").c_str());
            if (arg == "--out") options.out = v;
            else if (arg == "--app") options.app = v;
            else options.baseUrl = v;
        } else if (arg == "--no-type-check") {
            typeCheck = false;
        } else if (arg == "-h" || arg == "--help") {
            return Usage("builds bundles, version lists, the server configuration and the packaged archive");
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (options.source.empty()) {
            options.source = arg;
        } else {
            return Usage("only one source folder");
        }
    }
    // Checked once the loop is over, so options and folder may come in any order. An empty value,
    // as in --out "", counts as missing. The base URL may stay unset.
    if (options.source.empty() || options.out.empty() || options.app.empty())
        return Usage("SRC_DIR, --out and --app are needed");
    // Templates are checked against every component type the player knows.
    // (--no-type-check: a tree for a host with component types this player lacks.)
    lumen::RegisterAllModules();
    options.checkTypes = typeCheck;
    try {
        auto result = lumen::pack::Packer::Run(options);
        // The bundle total includes the patches: 10 resources and 2 patches print as 12 bundles (2
        // patch bundles).
        std::printf("lumen-pack: %zu assets and %zu scripts in %zu bundles (%zu patch bundles); base %s\n",
                    result.assetCount, result.scriptCount, result.resources.size() + result.patches.size(),
                    result.patches.size(), result.baseUrl.c_str());
        return 0;
    } catch (const lumen::pack::PackErrors& e) {
        std::fprintf(stderr, "\n");
        for (const auto& p : e.problems()) std::fprintf(stderr, "lumen-pack: error: %s\n", p.c_str());
        std::fprintf(stderr, "lumen-pack: %zu problem%s; nothing was written\n", e.problems().size(),
                     e.problems().size() == 1 ? "" : "s");
        return 1;
    } catch (const lumen::pack::PackError& e) {
        std::fprintf(stderr, "\nlumen-pack: error: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // Handlers are tried from top to bottom, so this general one has to stay last, or it could
        // take errors meant for the two above.
        std::fprintf(stderr, "\nlumen-pack: failed: %s\n", e.what());
        return 1;
    }
}
