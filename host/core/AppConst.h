// core: the application shell: entry component, facade and managers, constants and paths,
// settings store, start-up commands and the preload view.
//
// AppConst holds the application constants, the start-up values read from the settings file and
// the server configuration, and every storage and remote location, built by plain concatenation.
#pragma once
#include <optional>
#include <string>

namespace lumen {

// A text that may be absent: a settings attribute that is missing sets its variable to none,
// which reads as empty text when joined into a path.
using NullableText = std::optional<std::string>;

inline std::string TextOf(const NullableText& t) { return t.value_or(std::string()); }

class AppConst {
public:
    AppConst() = default;

    static constexpr bool BundleMode = true;
    static constexpr int TimerInterval = 1;
    static constexpr int GameFrameRate = 60;
    static inline const std::string AppName = "Lumen";
    static inline const std::string AppPrefix = "Lumen_";
    static inline const std::string VerionName = "version.txt";
    static inline const std::string PatchName = "pversion.txt";
    static inline const std::string PatchAsset = "patch.ab";
    static inline const std::string AssetRoot = "Assets/Lumen/Assets/";

    // Start-up values, in declaration order.
    static inline NullableText OS = std::string("android");
    static inline NullableText AppVersion = std::string();
    static inline NullableText AppID = std::string();
    static inline NullableText AppChannel = std::string();
    static inline NullableText ConfigURI = std::string();
    static inline NullableText AssetURI = std::string();
    static inline bool IsVerify = false;
    static inline bool IsShowUpdata = true;
    static inline bool IsShowMessageBox = true;
    static inline NullableText Vtime = std::string();
    static inline NullableText Pay_ip = std::string();

    // Computed on every read.
    static std::string CachePath();
    static std::string DataPath();
    static std::string SettingPath();
    static std::string ABZipPath();
    static std::string ConfigPath();
    static std::string AssetPath();
    // Logs the word size it found on every read.
    static bool Is32Bit();
    // Which answer Is32Bit gives for a pointer size, with its log line.
    static bool Is32BitFor(size_t pointerSize);

    // Puts every variable back to its value at process start (tests; a fresh start in-process).
    static void ResetToInitialValues();
};

}  // namespace lumen
