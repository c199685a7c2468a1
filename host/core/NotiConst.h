// core: the fixed notification names of the start-up chain and the worker-thread events.
#pragma once
#include <string>

namespace lumen {

class NotiConst {
public:
    static inline const std::string SPLASH = "Splash";
    static inline const std::string PRELOAD = "Preload";
    static inline const std::string STARTUP = "Startup";
    static inline const std::string RESTART = "Restart";
    static inline const std::string UPDATE_PROGRESS = "UpdateProgress";
    static inline const std::string UPDATE_FINISH = "UpdateFinish";
    static inline const std::string EXTRACT_FILE = "ExtractFile";
    static inline const std::string EXTRACT_UPDATE = "ExtractUpdate";
    static inline const std::string EXTRACT_FINISH = "ExtractFinish";
    static inline const std::string EXTRACT_STREAM = "ExtrectStream";
};

}  // namespace lumen
