// core: the process-wide text settings of the server configuration and the scripts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lumen {

class GameConfig {
public:
    GameConfig() = delete;

    // key=value lines; spaces are dropped everywhere, lines without "=" are ignored.
    static void Set(const std::string& _line);
    static void Set(const std::vector<std::string>& _line);

    static void Add(const std::string& _key, const std::string& _value);
    // Keeps a string literal away from the bool overload.
    static void Add(const std::string& _key, const char* _value);
    static void Add(const std::string& _key, double _value);
    static void Add(const std::string& _key, bool _value);

    // Empty text when the key is absent.
    static std::string TryGet(const std::string& _key);
    static std::string Get(const std::string& _key);
    // 0 when absent or not a number.
    static int32_t GetInt(const std::string& _key);
    static float GetFloat(const std::string& _key);
    // False for empty, "false", "no", "null" and "nil" in any letter case; true otherwise.
    static bool GetBool(const std::string& _key);

    // Tests only: the store otherwise lives as long as the process.
    static void Clear();
};

}  // namespace lumen
