#include "host/core/UtilLog.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/Debug.h"

namespace lumen {
namespace {

// The user's culture for dates, or nothing when the environment names none beyond C/POSIX
// (C.UTF-8 included: its date is the two-digit-year C form) or names one not installed.
std::optional<std::locale> UserTimeLocale() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view name(value);
        if (name == "C" || name == "POSIX" || name.starts_with("C.")) return std::nullopt;
        try {
            return std::locale(value);
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Short date, a blank, long time: the user's culture when there is one, else the invariant form.
std::string LogTimeStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::ostringstream out;
    if (auto culture = UserTimeLocale()) {
        out.imbue(*culture);
        out << std::put_time(&local, "%x %X");
    } else {
        out << std::put_time(&local, "%m/%d/%Y %H:%M:%S");
    }
    return out.str();
}

}  // namespace

std::string Util::LogTimeStamp() { return lumen::LogTimeStamp(std::chrono::system_clock::now()); }

void Util::Log(const std::string& str) { engine::Debug::WriteStamped(engine::LogLevel::Info, LogTimeStamp() + ": " + str); }

void Util::LogWarning(const std::string& str) { engine::Debug::LogWarning(str); }

void Util::LogError(const std::string& str) { engine::Debug::LogError(str); }

}  // namespace lumen
