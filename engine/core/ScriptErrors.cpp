/*
 * Keeps a process-wide error count and listener list behind one mutex; reporting logs first, then
 * counts and passes the message on.
 */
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
ErrorState& Errors() {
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
        std::lock_guard<std::mutex> guard(Errors().lock);
        ++Errors().count;
        // Copied under the same lock as the count, so a listener removed while this round runs can
        // still get the message, and one added meanwhile first hears the next.
        listeners = Errors().listeners;
    }
    // Called outside the lock: a listener may log or report again.
    for (auto& [token, listener] : listeners) listener(message);
}

int ScriptErrors::count() {
    std::lock_guard<std::mutex> guard(Errors().lock);
    return Errors().count;
}

void ScriptErrors::Reset() {
    std::lock_guard<std::mutex> guard(Errors().lock);
    // Listeners and their tokens survive a reset.
    Errors().count = 0;
}

int ScriptErrors::AddListener(Listener listener) {
    std::lock_guard<std::mutex> guard(Errors().lock);
    // Tokens count up from 1 and are not reused after removal, so an old token cannot remove a
    // newer listener.
    int token = Errors().nextToken++;
    Errors().listeners[token] = std::move(listener);
    return token;
}

void ScriptErrors::RemoveListener(int token) {
    std::lock_guard<std::mutex> guard(Errors().lock);
    Errors().listeners.erase(token);
}

}  // namespace engine
