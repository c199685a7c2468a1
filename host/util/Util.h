// util: static helpers of the host and its scripts: logging, files, digests, time, numbers, text.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "host/util/AnyValue.h"

namespace lumen {

// Stateless; its members are spread over several sources by topic (UtilFile.cpp for files and
// digests), so scene and tween helpers can join in their own files.
class Util {
public:
    Util() = delete;

    // Logging. Log stamps the line with the local date and time; the other two pass it as is.
    static void Log(const std::string& str);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);
    // One line appended to "log.txt" in the persistent data folder; started anew past 2 MiB.
    static void LogFile(const std::string& str);

    // Digests as 32 lower-case hex digits.
    static std::string md5(const std::string& source);
    static std::string md5file(const std::string& file);

    // Files.
    static int64_t filesize(const std::string& file);
    static std::string GetFileText(const std::string& path);
    static void CreateFolder(const std::string& path);

    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t GetTime();
    static int64_t GetTime(std::chrono::system_clock::time_point now);

    // Script values to numbers; a text that is not a number or a value out of range throws.
    static int32_t Int(const AnyValue& o);
    static int64_t Long(const AnyValue& o);
    // Rounded to two decimals, halves to even.
    static float Float(const AnyValue& o);

    // min <= result < max.
    static int RandomInt(int min, int max);
    static int Range(int _min, int _max);
    // min <= result <= max.
    static float Random(float min, float max);

    // The part behind the last "_", or all of uid.
    static std::string Uid(const std::string& uid);
    // Pads with the first character of _pa to _le characters; never cuts.
    static std::string PadLeft(const std::string& _s, const std::string& _pa, int _le);
    static std::string PadRight(const std::string& _s, const std::string& _pa, int _le);

    // Reachable by any route / through a local-area network (Wi-Fi or cable).
    static bool NetAvailable();
    static bool IsWifi();
};

}  // namespace lumen
