/*
 * Records a native call and then queues its replies. Call writes the log line, appends one JSON
 * line to the record file when RecordPath gives a place for it, and last asks the responder for
 * replies and posts them. A missing folder or failed write skips only the record; the replies
 * still go out.
 */
#include "engine/native/DesktopActivity.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/native/NativeMessages.h"

namespace engine::native {

std::filesystem::path DesktopActivity::RecordPath() {
    const std::string& folder = Application::persistentDataPath();
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / RECORD_FILE;
}

void DesktopActivity::Call(const std::string& method, const NativeArgs& args) {
    Debug::Log("Native call: " + method + "(" + ArgsText(args) + ")");

    // Started as an array so that a call without arguments records [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const NativeValue& v : args) {
        if (const auto* n = std::get_if<int32_t>(&v))
            list.push_back(*n);
        else
            list.push_back(std::get<std::string>(v));
    }
    const nlohmann::json record = {{"method", method}, {"args", list}};
    if (const std::filesystem::path path = RecordPath(); !path.empty()) {
        // Texts from scripts are not always valid UTF-8; a bad byte must not lose the record.
        const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        // One lock for all instances: each call opens the file anew to append, and lines from two
        // threads must not mix.
        static std::mutex lock;
        std::lock_guard<std::mutex> g(lock);
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        if (!out) Debug::LogWarning("Native call not recorded: cannot write " + path.string());
    }

    for (const NativeResponder::Reply& r : mResponder.RepliesFor(method, args))
        NativeMessages::Post(r.object, r.method, r.message, r.delay);
}

}  // namespace engine::native
