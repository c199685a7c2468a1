// What the benchmarks that run the real programs share: the environment, whole files, the
// programs and the source tree found beside the benchmark in the build tree, a scratch folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

// An environment variable, empty when unset.
inline std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
}

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The build tree this benchmark runs from (build/bench/.. ).
inline fs::path BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

// A program of the build: `env` when set, else `relative` in the build tree.
inline std::string BuiltProgram(const char* env, const fs::path& relative) {
    std::string v = Env(env);
    fs::path p = v.empty() ? BuildDir() / relative : fs::path(v);
    if (!fs::exists(p)) throw std::runtime_error("cannot find " + p.string() + " (set " + env + ")");
    return fs::absolute(p).string();
}

// The source tree: LUMEN_SOURCE_DIR, else the one the build was configured from; it must hold
// `marker`.
inline std::string SourceDir(const fs::path& marker) {
    std::string source = Env("LUMEN_SOURCE_DIR");
    if (source.empty()) {
        std::smatch m;
        std::string cache = ReadFile(BuildDir() / "CMakeCache.txt");
        if (std::regex_search(cache, m, std::regex("Lumen_SOURCE_DIR:STATIC=([^\n]*)"))) source = m[1];
    }
    if (source.empty() || !fs::exists(fs::path(source) / marker))
        throw std::runtime_error("cannot find the source tree (set LUMEN_SOURCE_DIR)");
    return source;
}

// An executable `name` on PATH or in one of `extra`, or empty.
inline std::string OnPath(const std::string& name, const std::vector<std::string>& extra = {}) {
    std::stringstream path(Env("PATH"));
    std::vector<std::string> dirs;
    for (std::string dir; std::getline(path, dir, ':');) dirs.push_back(dir);
    dirs.insert(dirs.end(), extra.begin(), extra.end());
    for (const auto& dir : dirs)
        if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name).string();
    return "";
}

// The player, the packer and the resource server of this build, and the source tree holding
// `sourceMarker`; a benchmark's own list adds the other programs it runs.
struct BuiltPrograms {
    std::string lumen, pack, serve, source;
    explicit BuiltPrograms(const fs::path& sourceMarker)
        : lumen(BuiltProgram("LUMEN_BIN", "apps/lumen/lumen")),
          pack(BuiltProgram("LUMEN_PACK_BIN", "apps/lumen-pack/lumen-pack")),
          serve(BuiltProgram("LUMEN_SERVE_BIN", "apps/lumen-serve/lumen-serve")),
          source(SourceDir(sourceMarker)) {}
};

// One folder for everything this benchmark run makes (named `prefix` and a random number in the
// temporary folder), removed when the program ends.
inline const fs::path& Scratch(const std::string& prefix) {
    struct Folder {
        fs::path path;
        explicit Folder(const std::string& prefix) {
            std::random_device rd;
            path = fs::temp_directory_path() / (prefix + std::to_string(rd()));
            fs::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };
    static Folder folder(prefix);
    return folder.path;
}

}  // namespace bench
