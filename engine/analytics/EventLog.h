// analytics: the JSON-lines file every analytics call is appended to.
#pragma once
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace engine::analytics {

class EventLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // "analytics.jsonl" in the persistent data folder. Throws std::logic_error while that
    // folder is not configured.
    static std::filesystem::path Path();
    // Opens, appends one line and closes, so the file is complete after every call and other
    // readers never wait on us. Throws std::runtime_error when the file cannot be written.
    static void Append(const nlohmann::json& record);
};

}  // namespace engine::analytics
