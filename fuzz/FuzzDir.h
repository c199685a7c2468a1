// fuzz: a scratch folder of the harness process's own, "lumen-fuzz-<pid>" in shared memory
// (/dev/shm) where the machine has it, else in the temporary folder: harnesses that must hand
// their parser a file write one per input, and in memory that costs no disk. libFuzzer ends a
// run without the process's exit handlers, so each start removes the folders of harness
// processes that are gone instead.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        std::error_code shm;
        const fs::path tmp = fs::is_directory("/dev/shm", shm) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                                : fs::temp_directory_path();
        const std::string prefix = "lumen-fuzz-";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            char* end = nullptr;
            long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
            if (pid > 0 && *end == '\0' && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                fs::remove_all(e.path(), ec);
        }
        fs::path mine = tmp / (prefix + std::to_string(getpid()));
        fs::remove_all(mine, ec);
        fs::create_directories(mine, ec);
        if (ec) std::abort();
        return mine;
    }();
    return dir;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path p = ScratchDir() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p.string();
}

}  // namespace fuzz
