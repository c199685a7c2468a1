/*
 * Creates a script state, runs its main script, and carries named calls and application events
 * into it until it is closed. Awake makes the loader and the state, Initialize runs the scripts
 * and sets mScriptsRunning, and that flag lets pause, resume and quit through. Calls by name share
 * CallNamed, which turns them away when no state is open. The looper keeps its own hold on the
 * state, so a restart and OnDestroy detach it before closing. After a restart the scripts stay
 * idle until Initialize is called again.
 */
#include "host/script/LuaManager.h"

#include <chrono>

#include <lua.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/ScriptErrors.h"
#include "engine/lua/LuaAny.h"
#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaTasks.h"
#include "host/core/LuaConst.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaLooper.h"

namespace lumen {

namespace {

// The quit call's deadline, checked by an instruction-count hook. The hook only sees
// interpreted code, so the call runs with the compiler off (the state is about to end anyway).
std::chrono::steady_clock::time_point gQuitDeadline;

// luaL_error does not return: it unwinds to the nearest protected call. A script that catches the
// error meets it again at the next count, as the deadline stays passed.
void QuitDeadlineHook(lua_State* L, lua_Debug*) {
    if (std::chrono::steady_clock::now() > gQuitDeadline)
        luaL_error(L, "%s() ran past its %d ms and was stopped", LuaManager::QUIT_FUNCTION, LuaManager::QUIT_CALL_MS);
}

}  // namespace

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    // The loader comes first because CreateState asks it whether bundle mode is on.
    mLoader = std::make_unique<LuaLoader>();
    CreateState();
    mLifecycleToken = engine::Application::AddLifecycleListener([this](engine::AppLifecycle e) { OnLifecycle(e); });
}

void LuaManager::OnLifecycle(engine::AppLifecycle event) {
    if (!mScriptsRunning || !mState || !mState->IsOpen()) return;
    switch (event) {
        case engine::AppLifecycle::Pause: CallFunction(PAUSE_FUNCTION, std::vector<engine::lua::LuaRef>{}); break;
        case engine::AppLifecycle::Resume: CallFunction(RESUME_FUNCTION, std::vector<engine::lua::LuaRef>{}); break;
        case engine::AppLifecycle::Quit: CallQuit(); break;
    }
}

void LuaManager::CallQuit() {
    lua_State* L = mState->L();
    // Without an onquit function the compiler and the hook are left alone.
    if (!mState->GetFunction(QUIT_FUNCTION)) return;
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    gQuitDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(QUIT_CALL_MS);
    // The clock is read once per 1000 interpreted instructions, which keeps the check cheap. Time
    // spent inside a single C function is noticed only once interpreted code runs again.
    lua_sethook(L, &QuitDeadlineHook, LUA_MASKCOUNT, 1000);
    CallFunction(QUIT_FUNCTION, std::vector<engine::lua::LuaRef>{});
    // onquit may itself have closed the state, so it is checked again. A hook left in place would
    // stop any later call, its deadline being over.
    if (mState && mState->IsOpen()) lua_sethook(mState->L(), nullptr, 0, 0);
}

void LuaManager::CreateState() {
    mState = std::make_unique<engine::lua::LuaState>();
    mState->OpenSproto();
    mState->OpenLpeg();
    mState->OpenCjson();
    if (LuaConst::openLuaSocket()) mState->OpenSocket();
    mState->BindAll();
    mState->tasks().Register();
    mState->tasks().SetOwner(this);
    // Plain script files (development) are read from the game's and the runtime's folders.
    if (!mLoader->beZip()) {
        engine::lua::LuaFileLoader::AddSearchPath(LuaConst::luaDir() + "/?.lua");
        engine::lua::LuaFileLoader::AddSearchPath(LuaConst::runtimeLuaDir() + "/?.lua");
    }
}

void LuaManager::Initialize() {
    // Lets Initialize follow a Close: a closed state is replaced by a new one.
    if (!mState || !mState->IsOpen()) CreateState();
    if (mLoader->beZip() && !mLoader->AddBundles()) return;  // logged; nothing can run
    mState->Start();
    bool ran = mState->DoFile("main.lua");  // a failure is reported with its line
    // Asked even when main.lua failed, since `main` may have been defined before the failing line.
    if (mState->GetFunction("main")) {
        // Set before the call and not taken back if main fails, so the lifecycle functions are
        // still called then.
        mScriptsRunning = true;
        CallFunction("main", std::vector<engine::lua::LuaRef>{});
    } else if (ran) {
        engine::ScriptErrors::Report("main.lua defines no global function main(); the host calls main() to start the game" +
                                     MainSpellingHint());
    }
    auto* looper = gameObject()->GetComponent<LuaLooper>();
    if (!looper) looper = gameObject()->AddComponent<LuaLooper>();
    looper->SetState(mState.get());
}

// Nothing is returned when the function is missing or failed; an empty vector means it ran and
// returned no values. `push` must put exactly one value on the stack for each index. Results lie
// above `base`: with base 3 and two results, slots 4 and 5 are read.
template <class Push>
std::optional<std::vector<engine::lua::LuaRef>> LuaManager::CallNamed(const std::string& name, size_t count, Push push) {
    if (!mState || !mState->IsOpen()) return std::nullopt;
    std::shared_ptr<engine::lua::LuaFunction> fn = mState->GetFunction(name);
    if (!fn) return std::nullopt;
    std::optional<std::vector<engine::lua::LuaRef>> results;
    {
        engine::lua::LuaCallScope scope(mState->handle());
        int base = 0;
        lua_State* L = fn->Begin(base);
        for (size_t i = 0; i < count; ++i) push(L, i);
        if (fn->Finish(L, base, static_cast<int>(count), LUA_MULTRET)) {
            results.emplace();
            for (int i = base + 1; i <= lua_gettop(L); ++i) results->emplace_back(L, i);
        }
        engine::lua::LuaFunction::End(L, base);
    }
    fn->Dispose();
    return results;
}

std::optional<std::vector<engine::lua::LuaRef>> LuaManager::CallFunction(const std::string& name,
                                                                         const std::vector<engine::lua::LuaRef>& args) {
    return CallNamed(name, args.size(), [&](lua_State* L, size_t i) { args[i].Push(L); });
}

std::optional<std::vector<std::any>> LuaManager::CallFunction(const std::string& name, const std::vector<std::any>& args) {
    auto refs = CallNamed(name, args.size(), [&](lua_State* L, size_t i) { engine::lua::LuaAny::Push(L, args[i]); });
    if (!refs) return std::nullopt;
    std::vector<std::any> out;
    // The call may have closed the state. Each result then becomes an empty value, so the count
    // still matches what the function returned.
    lua_State* L = mState && mState->IsOpen() ? mState->L() : nullptr;
    for (const auto& r : *refs) {
        if (!L) {
            out.emplace_back();
            continue;
        }
        r.Push(L);
        out.push_back(engine::lua::LuaAny::Get(L, -1));
        lua_pop(L, 1);
    }
    return out;
}

std::string LuaManager::MainSpellingHint() {
    // A global spelled like main but for case ("Main", "MAIN") is the usual slip.
    std::string hint;
    lua_State* L = mState->L();
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // The key's type is tested first because lua_tostring would turn a number key into a
        // string in place and upset lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION) {
            std::string name = lua_tostring(L, -2);
            std::string lower;
            for (char c : name) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
            if (lower == "main" && hint.empty())
                hint = " (there is a global function " + name + "; names are case-sensitive)";
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return hint;
}

void LuaManager::LuaGC() {
    if (mState) mState->Collect();
}

void LuaManager::Restart() { StartCoroutine(RestartTask()); }

engine::Co LuaManager::RestartTask() {
    // Events and ticks are cut off before the state closes, so neither reaches it in between.
    mScriptsRunning = false;
    if (auto* looper = gameObject()->GetComponent<LuaLooper>()) looper->SetState(nullptr);
    Close();
    // A script may have asked for the restart; the wait lets its call return before the state
    // object is destroyed.
    co_await engine::Wait::NextFrame();
    mState.reset();
    // The new loader is built before the old one is destroyed, and the old one's destructor
    // unloads its bundles. The new one has none until Initialize.
    mLoader = std::make_unique<LuaLoader>();
    CreateState();
}

void LuaManager::Close() {
    if (mState) mState->Close();
}

bool LuaManager::DoFile(const std::string& filename) { return mState && mState->DoFile(filename); }

void LuaManager::OnDestroy() {
    // The listener captured `this`, so it must go before the manager does.
    engine::Application::RemoveLifecycleListener(mLifecycleToken);
    mScriptsRunning = false;
    if (auto* looper = gameObject() ? gameObject()->GetComponent<LuaLooper>() : nullptr) looper->SetState(nullptr);
    Close();
}

}  // namespace lumen
