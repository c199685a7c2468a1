#include "engine/native/NativeResponder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace engine::native {
namespace {

using nlohmann::json;

// Only a missing key gives the fallback; a value of another type, null included, throws. The error
// starts with `where`, as in: answer 2: "call" must be a text.
std::string TextMember(const json& j, const char* key, const std::string& fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

}  // namespace

std::filesystem::path NativeResponder::Find() {
    for (const std::string& folder : {Application::persistentDataPath(), Application::streamingAssetsPath()}) {
        if (folder.empty()) continue;
        std::filesystem::path p = std::filesystem::path(folder) / FILE_NAME;
        std::error_code ec;
        // With the error code nothing is thrown here, so a folder that cannot be read counts as
        // having no file and the next one is tried.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

NativeResponder NativeResponder::Parse(const std::string& text) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) throw std::runtime_error("not JSON");
    if (!root.is_object()) throw std::runtime_error("the top level must be an object");
    NativeResponder r;
    if (auto it = root.find("activity"); it != root.end()) {
        if (!it->is_boolean()) throw std::runtime_error("\"activity\" must be true or false");
        r.mActivity = it->get<bool>();
    }
    const std::string object = TextMember(root, "object", "SDKClient", "top level");
    const std::string method = TextMember(root, "method", "OnMessage", "top level");
    auto answers = root.find("answers");
    if (answers == root.end()) return r;
    if (!answers->is_array()) throw std::runtime_error("\"answers\" must be a list");
    for (size_t i = 0; i < answers->size(); ++i) {
        const json& a = (*answers)[i];
        const std::string where = "answer " + std::to_string(i + 1);
        if (!a.is_object()) throw std::runtime_error(where + " must be an object");
        Answer answer;
        answer.call = TextMember(a, "call", "", where);
        if (answer.call.empty()) throw std::runtime_error(where + " needs \"call\"");
        if (auto arg = a.find("arg"); arg != a.end()) {
            if (arg->is_string())
                answer.arg = arg->get<std::string>();
            else if (arg->is_number_integer())
                answer.arg = std::to_string(arg->get<int64_t>());
            else
                throw std::runtime_error(where + ": \"arg\" must be a text or a whole number");
        }
        auto replies = a.find("replies");
        if (replies == a.end() || !replies->is_array()) throw std::runtime_error(where + " needs a \"replies\" list");
        if (replies->size() > MAX_REPLIES)
            throw std::runtime_error(where + " has more than " + std::to_string(MAX_REPLIES) + " replies");
        for (const json& rj : *replies) {
            if (!rj.is_object()) throw std::runtime_error(where + ": a reply must be an object");
            Reply reply;
            reply.object = TextMember(rj, "object", object, where);
            reply.method = TextMember(rj, "method", method, where);
            reply.message = TextMember(rj, "message", "", where);
            if (auto d = rj.find("delay"); d != rj.end()) {
                if (!d->is_number() || d->get<double>() < 0 || d->get<double>() > MAX_DELAY)
                    throw std::runtime_error(where + ": \"delay\" must be seconds from 0 to " +
                                             std::to_string(int(MAX_DELAY)));
                reply.delay = d->get<double>();
            }
            answer.replies.push_back(std::move(reply));
        }
        r.mAnswers.push_back(std::move(answer));
    }
    return r;
}

NativeResponder NativeResponder::Load() {
    const std::filesystem::path path = Find();
    if (path.empty()) return {};
    try {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > MAX_FILE_BYTES)
            throw std::runtime_error("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return Parse(ss.str());
    } catch (const std::exception& e) {
        Debug::LogError("Native responder " + path.string() + " ignored: " + e.what());
        return {};
    }
}

std::vector<NativeResponder::Reply> NativeResponder::RepliesFor(const std::string& method, const NativeArgs& args) const {
    const Answer* general = nullptr;
    const Answer* specific = nullptr;
    // Empty for a call without arguments and for an empty text alike, so the loop also tests
    // args.empty() to tell them apart.
    const std::string first = args.empty() ? std::string() : PlainText(args.front());
    for (const Answer& a : mAnswers) {
        if (a.call != method) continue;
        // The first match in file order wins within each kind. The loop runs on after a general
        // answer because a specific one may follow: for purchase("gem_pack"), an answer with that
        // "arg" beats an earlier one without.
        if (!a.arg) {
            if (!general) general = &a;
        } else if (!args.empty() && *a.arg == first && !specific) {
            specific = &a;
        }
    }
    const Answer* chosen = specific ? specific : general;
    std::vector<Reply> out;
    if (!chosen) return out;
    for (Reply r : chosen->replies) {
        r.message = Substitute(r.message, args);
        out.push_back(std::move(r));
    }
    return out;
}

std::string NativeResponder::Substitute(const std::string& message, const NativeArgs& args) {
    std::string out;
    // One pass over the message alone: text put in from an argument is not scanned again, so an
    // argument "$2" stays as it is.
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '$' && i + 1 < message.size()) {
            const char n = message[i + 1];
            if (n == '$') {
                out.push_back('$');
                ++i;
                continue;
            }
            if (n >= '1' && n <= '9') {
                // Just one digit is read, so $10 is $1 followed by a 0. A number past the last
                // argument adds nothing: with one argument, "a$2b" becomes "ab".
                const size_t index = size_t(n - '1');
                if (index < args.size()) out += PlainText(args[index]);
                ++i;
                continue;
            }
        }
        // Also reached by a dollar sign at the end or before any other character, so "$0" and "5$"
        // stay unchanged.
        out.push_back(c);
    }
    return out;
}

}  // namespace engine::native
