// Helpers of the update tests: files, other programs (zip, unzip, python3) and archives made by
// them, and a log recorder that notes the frame time of each line.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "host/util/UtilFile.h"

namespace updatetest {

namespace fs = std::filesystem;

// Files by name and contents, in list order.
using Files = std::vector<std::pair<std::string, std::string>>;

// The version list of `files` as the packer writes it (name|md5|size per line); `sizes` gives
// another size for a name (a list that lies).
inline std::string ListOf(const Files& files, const std::map<std::string, uint64_t>& sizes = {}) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        const auto size = sizes.count(name) ? sizes.at(name) : bytes.size();
        text += name + "|" + lumen::Util::md5(bytes) + "|" + std::to_string(size) + "\n";
    }
    return text;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command and answers its standard output; a failing command throws.
inline std::string Shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
    int status = ::pclose(pipe);
    if (status != 0) throw std::runtime_error("command failed (" + std::to_string(status) + "): " + command + "\n" + out);
    return out;
}

// The `zip` program packing a folder's contents (names relative to the folder, folder entries
// included, no extra attributes).
inline void ZipFolderWithZipTool(const fs::path& folder, const fs::path& archive) {
    fs::create_directories(archive.parent_path());
    Shell("cd " + Quote(folder.string()) + " && zip -q -r -X " + Quote(fs::absolute(archive).string()) + " .");
}

struct PyEntry {
    std::string name;
    std::string data;
    bool stored = false;  // stored entries of empty data have a compressed size of 0
};

// Python's zipfile writing the entries exactly as named (backslashes, "..", absolute names).
inline void ZipWithPython(const fs::path& archive, const std::vector<PyEntry>& entries) {
    fs::create_directories(archive.parent_path());
    std::string script = "import zipfile, sys\nz = zipfile.ZipFile(sys.argv[1], 'w')\n";
    auto bytesLiteral = [](const std::string& s) {
        std::string out = "b'";
        char hex[5];
        for (unsigned char c : s) {
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        }
        return out + "'";
    };
    for (const auto& e : entries) {
        script += "i = zipfile.ZipInfo(" + bytesLiteral(e.name) + ".decode('utf-8'))\n";
        script += std::string("i.compress_type = zipfile.") + (e.stored ? "ZIP_STORED" : "ZIP_DEFLATED") + "\n";
        script += "z.writestr(i, " + bytesLiteral(e.data) + ")\n";
    }
    script += "z.close()\n";
    fs::path file = archive.string() + ".py";
    WriteFile(file, script);
    Shell("python3 " + Quote(file.string()) + " " + Quote(archive.string()));
    fs::remove(file);
}

// Entry names of an archive as the `unzip` program lists them.
inline std::vector<std::string> ListWithUnzipTool(const fs::path& archive) {
    std::istringstream lines(Shell("unzip -Z1 " + Quote(archive.string())));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

// Every log line with the frame time at which the main thread wrote it (-1 from other threads).
class LogRecorder {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
        double time;
    };
    LogRecorder() : mMain(std::this_thread::get_id()) {
        mToken = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& text) {
            double time = -1;
            if (std::this_thread::get_id() == mMain && engine::Runtime::HasCurrent())
                time = engine::Runtime::Current().frameTime();
            std::lock_guard<std::mutex> lock(mMutex);
            mLines.push_back({level, text, time});
        });
    }
    ~LogRecorder() { engine::Debug::RemoveSink(mToken); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }
    // Lines containing `part`.
    std::vector<Line> With(const std::string& part) const {
        std::vector<Line> out;
        for (auto& l : Lines())
            if (l.text.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    int Count(const std::string& part) const { return static_cast<int>(With(part).size()); }
    bool Has(const std::string& part) const { return Count(part) > 0; }
    void Clear() {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }

private:
    std::thread::id mMain;
    int mToken;
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
};

// Temporary files left behind in a folder tree (none should be).
inline std::vector<std::string> TempFilesUnder(const fs::path& root) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.path().filename().string().find(".tmp-") != std::string::npos) out.push_back(item.path().string());
    return out;
}

}  // namespace updatetest
