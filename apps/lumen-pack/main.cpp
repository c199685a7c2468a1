// lumen-pack SRC_DIR --out SERVER_DIR --app APP_DIR [--base-url URL] [--sign KEY...]: builds a game's
// resources. lumen-pack keygen FILE: makes a key pair to sign updates with.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "host/assets/pack/PackError.h"
#include "host/assets/pack/Packer.h"
#include "host/assets/pack/SourceCheck.h"
#include "host/shell/Modules.h"

namespace {

// Turns a command line into one of three actions: print help, make a signing key pair, or build a
// game's resources. main settles help and keygen first; for a build it gathers the arguments into
// one PackOptions, checks that they fit together, registers the component types and hands the
// options to Packer::Run. Help and the build summary go to standard output, while complaints about
// usage and failures go to standard error. The exit status is 0 for success, 1 for a run that
// failed and 2 for a command line that was not understood.
int Usage(const char* why) {
    std::fprintf(
        stderr,
        "lumen-pack: %s\nusage: lumen-pack SRC_DIR --out SERVER_DIR --app APP_DIR [--base-url URL] [--no-type-check]\n"
        "                  [--config KEY=VALUE]... [--sign KEY]... [--trust KEY.pub]... [--sequence N]\n"
        "                  [--expires DATE|+DAYSd]\n"
        "       lumen-pack keygen FILE\n",
        why);
    // Returned so that a caller can write `return Usage(...)` and end the program with the status
    // in one step.
    return 2;
}

// The help of lumen-pack and of its keygen command (help, --help, -h: exit status 0).
const char* PACK_HELP =
    "usage: lumen-pack SRC_DIR --out SERVER_DIR --app APP_DIR [--base-url URL] [--no-type-check]\n"
    "                  [--sign KEY]... [--trust KEY.pub]... [--sequence N] [--expires DATE|+DAYSd]\n"
    "       lumen-pack keygen FILE\n"
    "       lumen-pack help [keygen]\n"
    "Checks a game's source tree (scripts compile and require modules that exist, templates name\n"
    "known types, fields, values, references and assets, images and sounds decode) and builds what\n"
    "a release needs: the bundles, index.ab, assetconfig.ab, luaconfig.ab, patch.ab, version.txt,\n"
    "pversion.txt and config.txt into SERVER_DIR, abfile.zip and Setting.xml into APP_DIR's\n"
    "StreamingAssets. Nothing is written when a check fails; every problem is one line.\n"
    "  --out SERVER_DIR   the resource server's folder\n"
    "  --app APP_DIR      the application package (a folder with app.json)\n"
    "  --base-url URL     where the server folder is served (default: its file:// URL)\n"
    "  --no-type-check    templates for a host with component types this packer lacks\n"
    "  --sign KEY         signs the configuration and lists with a key from keygen\n"
    "  --trust KEY.pub    a public key the package trusts (several for a rotation)\n"
    "  --sequence N       the signed sequence number (it only grows)\n"
    "  --expires DATE     when the signed lists expire (2027-02-01, 2027-02-01T12:00:00Z, +30d)\n";
// Printed both by `help keygen` and by `keygen` with a help flag.
const char* KEYGEN_HELP =
    "usage: lumen-pack keygen FILE\n"
    "Makes an Ed25519 key pair to sign updates with: the secret key FILE (keep it off the server)\n"
    "and the public key FILE.pub, which the package trusts (lumen-pack --trust FILE.pub).\n";

// The bare word help is left out on purpose: main accepts it only as the first argument, so a
// source folder of that name can still come after the options.
bool IsHelp(const char* arg) {
    std::string a = arg;
    return a == "--help" || a == "-h";
}

}  // namespace

// Reached only after main has looked for help flags, so `keygen --help` prints help and does not
// make a key file named --help.
int KeyGen(int argc, char** argv) {
    // argv holds the program, the word keygen and FILE, hence exactly 3.
    if (argc != 3) return Usage("keygen takes one FILE");
    try {
        lumen::pack::PackSigner::KeyGen(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen-pack: keygen: %s\n", e.what());
        return 1;
    }
    std::printf("lumen-pack: secret key %s (keep it off the server), public key %s.pub\n", argv[2], argv[2]);
    return 0;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "help") {
        if (argc > 3 || (argc == 3 && std::string(argv[2]) != "keygen")) return Usage("help takes nothing or keygen");
        std::fputs(argc == 3 ? KEYGEN_HELP : PACK_HELP, stdout);
        return 0;
    }
    // Every argument is looked at before any is parsed, so a help flag wins even when the rest of
    // the command line is incomplete or wrong.
    for (int i = 1; i < argc; ++i)
        if (IsHelp(argv[i])) {
            // argv[1] exists here, since the loop found an argument at index 1 or later.
            std::fputs(std::string(argv[1]) == "keygen" ? KEYGEN_HELP : PACK_HELP, stdout);
            return 0;
        }
    if (argc >= 2 && std::string(argv[1]) == "keygen") return KeyGen(argc, argv);
    lumen::pack::PackOptions options;
    bool typeCheck = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current one and moves the loop's own i past it, so that a
        // value is not met again as a source folder. Returns null when the flag is the last
        // argument.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (arg == "--out" || arg == "--app" || arg == "--base-url" || arg == "--sign" || arg == "--trust" ||
            arg == "--sequence" || arg == "--expires" || arg == "--config") {
            const char* v = value(arg.c_str());
            // The joined string is a temporary that lives until the whole return expression is
            // done, so Usage has printed it before it goes.
            if (!v) return Usage((arg + " needs a value").c_str());
            if (arg == "--out")
                options.out = v;
            else if (arg == "--app")
                options.app = v;
            else if (arg == "--sign")
                options.sign.keyFiles.push_back(v);
            else if (arg == "--trust")
                options.sign.trustFiles.push_back(v);
            else if (arg == "--config") {
                std::string pair = v;
                size_t eq = pair.find('=');
                // Splits at the first '=', so A=B=C gives key A with value B=C, and A= gives an
                // empty value. =B has no key and is refused, as is a pair with no '='.
                if (eq == std::string::npos || eq == 0 || pair.find_first_of(" \n\r") != std::string::npos)
                    return Usage("--config needs KEY=VALUE without spaces");
                options.config[pair.substr(0, eq)] = pair.substr(eq + 1);
            } else if (arg == "--sequence") {
                std::string n = v;
                // The digit check and the length limit keep stoull from throwing: the largest
                // 19-digit number, 9999999999999999999, is still below 2^64 (about 1.8e19).
                if (n.empty() || n.size() > 19 || n.find_first_not_of("0123456789") != std::string::npos)
                    return Usage("--sequence needs a whole number");
                options.sign.sequence = std::stoull(n);
            } else if (arg == "--expires") {
                options.sign.expires = lumen::pack::PackSigner::ParseExpiry(v);
                // A date that cannot be read comes back as a value that tests false, and the run
                // stops here rather than going on without an expiry.
                if (!options.sign.expires)
                    return Usage("--expires needs a date (2027-02-01, 2027-02-01T12:00:00Z) or +DAYSd");
            } else
                options.baseUrl = v;
        } else if (arg == "--no-type-check") {
            typeCheck = false;
        } else if (!arg.empty() && arg[0] == '-') {
            // Tested after the known flags, so a mistyped option is reported instead of being
            // taken for the source folder.
            return Usage(("unknown option " + arg).c_str());
        } else if (options.source.empty()) {
            options.source = arg;
        } else {
            return Usage("only one source folder");
        }
    }
    // An option given with an empty value, such as --out "", counts as missing too.
    if (options.source.empty() || options.out.empty() || options.app.empty())
        return Usage("SRC_DIR, --out and --app are needed");
    if (options.sign.keyFiles.empty() && (options.sign.sequence || options.sign.expires))
        return Usage("--sequence and --expires need --sign");
    // A mistyped --app would get a fresh StreamingAssets/ that no player ever reads.
    if (std::error_code ec; !std::filesystem::is_regular_file(std::filesystem::path(options.app) / "app.json", ec))
        return Usage(("--app " + options.app +
                      " is no application package (it has no app.json); give the folder the "
                      "player plays (lumen new makes one as DIR/app)")
                         .c_str());
    // Templates are checked against every component type the player knows.
    // (--no-type-check: a tree for a host with component types this player lacks.)
    lumen::RegisterAllModules();
    options.checkTypes = typeCheck;
    try {
        auto result = lumen::pack::Packer::Run(options);
        // The bundle count includes the patch bundles: 5 resource bundles and 2 patch bundles
        // print as "7 bundles (2 patch bundles)".
        std::printf("lumen-pack: %zu assets and %zu scripts in %zu bundles (%zu patch bundles); base %s\n",
                    result.assetCount, result.scriptCount, result.resources.size() + result.patches.size(),
                    result.patches.size(), result.baseUrl.c_str());
        // Beside the summary, so that a build whose standard error must stay empty still passes.
        if (!result.isSigned)
            std::printf(
                "lumen-pack: warning: updates are unsigned: whoever controls the network or the server can "
                "change the game's scripts (lumen-pack keygen, then --sign KEY)\n");
        return 0;
    } catch (const lumen::pack::PackErrors& e) {
        // Handlers are tried from top to bottom, so std::exception has to stay last: placed
        // earlier, it would also take the errors of types derived from it, and their own reports
        // would be lost.
        std::fprintf(stderr, "\n");
        for (const auto& p : e.problems()) std::fprintf(stderr, "lumen-pack: error: %s\n", p.c_str());
        std::fprintf(stderr, "lumen-pack: %zu problem%s; nothing was written\n", e.problems().size(),
                     e.problems().size() == 1 ? "" : "s");
        return 1;
    } catch (const lumen::pack::PackError& e) {
        std::fprintf(stderr, "\nlumen-pack: error: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nlumen-pack: failed: %s\n", e.what());
        return 1;
    }
}
