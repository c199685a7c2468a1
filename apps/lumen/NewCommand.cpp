/*
 * Turns the built-in starter files into a folder on disk and prints how to pack and play it. Run
 * checks the command line and maps exceptions from Write to exit status 1; Write refuses an
 * occupied folder before it creates anything.
 */
#include "NewCommand.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace lumen::player {

void NewCommand::Write(const std::string& dir) {
    fs::path root(dir);
    std::error_code ec;
    // Never over someone's work: only a new or empty folder takes the starter.
    if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec)))
        throw std::runtime_error(dir + " already exists and is not an empty folder");
    for (const auto& [path, text] : Files()) {
        // The paths use nested folders, so the parents are made first. A failure midway throws and
        // leaves the files already written, after which the folder is no longer empty and a second
        // try is refused.
        fs::path file = root / path;
        fs::create_directories(file.parent_path());
        engine::AtomicFile::Write(file.string(), text);
    }
}

int NewCommand::Run(int argc, char** argv) {
    // The leading dash keeps a mistyped option from becoming a folder name; argv[2] is read only
    // once argc shows it exists.
    if (argc != 3 || argv[2][0] == '-') {
        std::fprintf(stderr, "usage: lumen new DIR\n");
        return 2;
    }
    try {
        Write(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumen: %s\n", e.what());
        return 1;
    }
    std::string dir = argv[2];
    std::printf(
        "lumen: a new game in %s\n"
        "  pack it:  lumen-pack %s/src --out %s/server --app %s/app\n"
        "  play it:  lumen run %s/app\n",
        dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str());
    return 0;
}

}  // namespace lumen::player
