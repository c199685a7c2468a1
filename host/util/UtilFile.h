// util: Util's members that touch files: the log file, digests and small file helpers.
#pragma once
#include <cstdint>
#include <string>

namespace lumen::Util {

// One line appended to "log.txt" in the persistent data folder; started anew past 2 MiB.
void LogFile(const std::string& str);

// Digests as 32 lower-case hex digits.
std::string md5(const std::string& source);
std::string md5file(const std::string& file);

// Files.
int64_t filesize(const std::string& file);
std::string GetFileText(const std::string& path);
void CreateFolder(const std::string& path);

}  // namespace lumen::Util
