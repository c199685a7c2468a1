// core: the analytics application key and the name of the packaged archive.
#pragma once
#include <string>

namespace lumen {

class SDKConst {
public:
    // The built-in analytics key; a settings file may name another (attribute "analyticskey").
    static inline const std::string DEFAULT_TD_GAME_KEY = "9E21C6A0F3B84D57A2E6C19B05D3F8A4";
    static inline std::string TD_GAME_KEY = DEFAULT_TD_GAME_KEY;
    static inline const std::string ABNAME = "abfile.zip";
};

}  // namespace lumen
