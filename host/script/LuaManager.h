// script: the script manager. It owns the process's one script state, the script loader and
// the per-frame looper. The state and the loader are made when the manager is created (the
// state with bit, sproto, LPeg, cjson and LuaSocket, every binding and the staged-task helpers);
// Initialize registers the script bundles, runs "main.lua" and its global "main", and starts
// the looper. Once main has run, the optional globals onpause(), onresume() and onquit() hear
// the application's pauses, resumes and quit; onquit has QUIT_CALL_MS to finish.
#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Co.h"
#include "engine/lua/LuaRef.h"
#include "host/core/Manager.h"
#include "host/util/IScriptManager.h"

namespace engine {
enum class AppLifecycle;
}
namespace engine::lua {
class LuaState;
}

namespace lumen {

class LuaLoader;

class LuaManager : public Manager, public IScriptManager {
public:
    static constexpr const char* PAUSE_FUNCTION = "onpause";
    static constexpr const char* RESUME_FUNCTION = "onresume";
    static constexpr const char* QUIT_FUNCTION = "onquit";
    static constexpr int QUIT_CALL_MS = 500;

    LuaManager();
    ~LuaManager() override;

    void Initialize() override;
    // The global function by dotted name ("sdkmanager.onmessage") called with `args`: its
    // results, or nothing when it does not exist (or failed, which is logged).
    std::optional<std::vector<std::any>> CallFunction(const std::string& name, const std::vector<std::any>& args) override;
    std::optional<std::vector<engine::lua::LuaRef>> CallFunction(const std::string& name,
                                                                 const std::vector<engine::lua::LuaRef>& args);
    void LuaGC() override;
    // Closes the state now (or when the running script call returns) and makes a new one on
    // the next frame; Initialize brings it up again.
    void Restart();
    // The same as a staged task the caller awaits: done once the new state exists.
    engine::Co RestartTask();
    void Close();
    bool DoFile(const std::string& filename);

    engine::lua::LuaState* state() const { return mState.get(); }
    LuaLoader* loader() const { return mLoader.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CreateState();
    void OnLifecycle(engine::AppLifecycle event);
    void CallQuit();
    std::string MainSpellingHint();
    template <class Push>
    std::optional<std::vector<engine::lua::LuaRef>> CallNamed(const std::string& name, size_t count, Push push);

    std::unique_ptr<LuaLoader> mLoader;
    std::unique_ptr<engine::lua::LuaState> mState;
    int mLifecycleToken = 0;
    bool mScriptsRunning = false;
};

}  // namespace lumen
