#include "engine/analytics/EventLog.h"

#include <fstream>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace engine::analytics {

std::filesystem::path EventLog::Path() {
    const std::string& folder = engine::Application::persistentDataPath();
    if (folder.empty()) throw std::logic_error("analytics: the persistent data folder is not configured");
    return std::filesystem::path(folder) / FILE_NAME;
}

void EventLog::Append(const nlohmann::json& record) {
    // Texts from scripts are not always valid UTF-8; a bad byte must not lose the whole record.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = Path();

    // One line per call even when calls come from several threads.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) throw std::runtime_error("analytics: cannot open " + path.string() + " for appending");
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.close();
    if (!out) throw std::runtime_error("analytics: cannot write to " + path.string());
}

}  // namespace engine::analytics
