#include "engine/core/ScriptErrors.h"

#include <map>
#include <mutex>

#include "engine/core/Debug.h"

namespace engine {
namespace {
struct ErrorState {
    std::mutex lock;
    std::map<int, ScriptErrors::Listener> listeners;
    int nextToken = 1;
    int count = 0;
};
ErrorState& S() {
    static ErrorState* s = new ErrorState();  // never destroyed: a state may close at exit
    return *s;
}
}  // namespace

void ScriptErrors::Report(const std::string& message) {
    Debug::LogError(message);
    Notify(message);
}

void ScriptErrors::Notify(const std::string& message) {
    std::map<int, Listener> listeners;
    {
        std::lock_guard<std::mutex> guard(S().lock);
        ++S().count;
        listeners = S().listeners;
    }
    // Called outside the lock: a listener may log or report again.
    for (auto& [token, listener] : listeners) listener(message);
}

int ScriptErrors::count() {
    std::lock_guard<std::mutex> guard(S().lock);
    return S().count;
}

void ScriptErrors::Reset() {
    std::lock_guard<std::mutex> guard(S().lock);
    S().count = 0;
}

int ScriptErrors::AddListener(Listener listener) {
    std::lock_guard<std::mutex> guard(S().lock);
    int token = S().nextToken++;
    S().listeners[token] = std::move(listener);
    return token;
}

void ScriptErrors::RemoveListener(int token) {
    std::lock_guard<std::mutex> guard(S().lock);
    S().listeners.erase(token);
}

}  // namespace engine
