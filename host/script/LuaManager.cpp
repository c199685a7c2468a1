#include "host/script/LuaManager.h"

#include <lua.hpp>

#include "engine/core/Debug.h"
#include "engine/lua/LuaAny.h"
#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaFileLoader.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaTasks.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaLooper.h"
#include "host/core/LuaConst.h"

namespace lumen {

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() = default;

void LuaManager::Awake() {
    mLoader = std::make_unique<LuaLoader>();
    CreateState();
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
    if (!mState || !mState->IsOpen()) CreateState();
    if (mLoader->beZip() && !mLoader->AddBundles()) return;  // logged; nothing can run
    mState->Start();
    mState->DoFile("main.lua");
    CallFunction("main", std::vector<engine::lua::LuaRef>{});
    auto* looper = gameObject()->GetComponent<LuaLooper>();
    if (!looper) looper = gameObject()->AddComponent<LuaLooper>();
    looper->SetState(mState.get());
}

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

void LuaManager::LuaGC() {
    if (mState) mState->Collect();
}

void LuaManager::Restart() { StartCoroutine(RestartTask()); }

engine::Co LuaManager::RestartTask() {
    if (auto* looper = gameObject()->GetComponent<LuaLooper>()) looper->SetState(nullptr);
    Close();
    co_await engine::Wait::NextFrame();
    mState.reset();
    mLoader = std::make_unique<LuaLoader>();
    CreateState();
}

void LuaManager::Close() {
    if (mState) mState->Close();
}

bool LuaManager::DoFile(const std::string& filename) { return mState && mState->DoFile(filename); }

void LuaManager::OnDestroy() {
    if (auto* looper = gameObject() ? gameObject()->GetComponent<LuaLooper>() : nullptr) looper->SetState(nullptr);
    Close();
}

}  // namespace lumen
