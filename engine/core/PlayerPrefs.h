// core: small persistent values (int, float, text) kept in one file, "prefs.json", in the
// persistent data folder. The changes a frame makes are written together, atomically, at the
// end of that frame (at once without a frame loop, on Save() and on quit), so that a killed
// run leaves either the old file or the new one. Temporary files of killed runs are removed
// when the file is first read.
#pragma once
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the changes not yet on disk now.
    static void Save();
    // Writes what is pending, then reads the file from the persistent data folder as it is now
    // (tests, a new data folder).
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
