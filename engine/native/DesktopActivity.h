// native: the desktop stand-in for the app's activity. It takes every method by name, records
// each call as a log line ("Native call: playAD(2, \"k\")") and a JSON line in "native.jsonl"
// in the persistent data folder ({"method":"playAD","args":[2,"k"]}), and posts the responder
// file's replies as native messages.
#pragma once
#include <filesystem>

#include "engine/native/NativeObject.h"
#include "engine/native/NativeResponder.h"

namespace engine::native {

class DesktopActivity : public NativeObject {
public:
    static constexpr const char* RECORD_FILE = "native.jsonl";

    explicit DesktopActivity(NativeResponder responder) : mResponder(std::move(responder)) {}

    void Call(const std::string& method, const NativeArgs& args) override;
    // Empty while the persistent data folder is not configured (nothing is recorded then).
    static std::filesystem::path RecordPath();

private:
    NativeResponder mResponder;
};

}  // namespace engine::native
