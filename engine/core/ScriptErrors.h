// core: the script errors of the run. The script runtime reports each one here (which also
// logs it at error level), so that the player can show it over the game and `--strict` can end
// the run, without the engine's log having to tell script errors from others.
#pragma once
#include <functional>
#include <string>

namespace engine {

class ScriptErrors {
public:
    using Listener = std::function<void(const std::string& message)>;

    // Logs the message (with its traceback) at error level and tells every listener.
    static void Report(const std::string& message);
    // Counts and tells the listeners without logging: for a caller that logged it already (or
    // holds back a repeat on purpose).
    static void Notify(const std::string& message);
    // Errors reported since the start (or the last Reset).
    static int count();
    static void Reset();

    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

}  // namespace engine
