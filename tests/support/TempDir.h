// A folder under the system temp dir, removed with the object.
#pragma once
#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

// Copying is forbidden because each copy would delete the same folder.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folders.
        mPath = std::filesystem::temp_directory_path() / ("lumen-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters in a
        // destructor; a folder that cannot be removed stays behind.
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

}  // namespace testsupport
