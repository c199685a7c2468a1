// native: the desktop activity's answers, read from the responder file "native-responder.json"
// (in the persistent data folder, else among the packaged files):
//   { "activity": true,                       optional; false: the player class has no activity
//     "object": "SDKClient", "method": "OnMessage",   where replies go unless an answer says
//     "answers": [ { "call": "purchase", "arg": "gem_pack",        "arg" optional
//                    "replies": [ { "delay": 0.5, "message": "PURCHASE_SUCCEED|$1" } ] } ] }
// An answer naming the call's first argument wins over one without "arg". In a message, $1..$9
// stand for the call's arguments (whole numbers in digits) and $$ for a dollar sign.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/NativeValue.h"

namespace engine::native {

class NativeResponder {
public:
    static constexpr const char* FILE_NAME = "native-responder.json";
    static constexpr size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr size_t MAX_REPLIES = 64;
    static constexpr double MAX_DELAY = 3600;

    struct Reply {
        std::string object;
        std::string method;
        std::string message;  // with $n still in it
        double delay = 0;
    };
    struct Answer {
        std::string call;
        std::optional<std::string> arg;
        std::vector<Reply> replies;
    };

    // The file that applies: the data folder's, else the packaged one; empty when neither exists.
    static std::filesystem::path Find();
    // Throws std::runtime_error naming what is wrong.
    static NativeResponder Parse(const std::string& text);
    // An empty responder when no file exists; a bad file is logged at error level and answers
    // nothing (the activity still records the calls).
    static NativeResponder Load();

    bool activity() const { return mActivity; }
    const std::vector<Answer>& answers() const { return mAnswers; }
    // The replies for a call, arguments substituted; empty when no answer matches.
    std::vector<Reply> RepliesFor(const std::string& method, const NativeArgs& args) const;
    static std::string Substitute(const std::string& message, const NativeArgs& args);

private:
    bool mActivity = true;
    std::vector<Answer> mAnswers;
};

}  // namespace engine::native
