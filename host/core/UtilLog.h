// core: Util's log lines. Util is one class for scripts; in C++ it is a namespace whose members
// are declared by topic (UtilLog.h here, the rest in host/util/Util*.h), so a file includes
// only the topic it uses and the log stands on the lowest floor.
#pragma once
#include <string>

namespace lumen::Util {

// Log stamps the line with the local date and time; the other two pass it as is.
void Log(const std::string& str);
void LogWarning(const std::string& str);
void LogError(const std::string& str);
// The stamp Log puts in front of its lines (the player stamps every console line with it).
std::string LogTimeStamp();

}  // namespace lumen::Util
