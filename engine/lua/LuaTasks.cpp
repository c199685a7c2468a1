/*
 * Runs Lua coroutines as engine coroutines of one owner component. Start puts the script function
 * on a new Lua thread, records it in an Entry and hands Drive to the owner. Drive resumes the
 * thread; a pause helper writes the kind of wait into the Entry and yields, and Drive then awaits
 * that wait before it resumes again. The Core, shared by LuaTasks and the Drive frames, maps
 * threads to entries and is found from Lua through the registry. Register needs an open state, and
 * Start fails until SetOwner has given a component.
 */
#include "engine/lua/LuaTasks.h"

#include <unordered_map>

#include <lua.hpp>

#include "engine/core/Co.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/ScriptErrors.h"
#include "engine/lua/LuaCallScope.h"
#include "engine/lua/LuaState.h"

namespace engine::lua {

namespace {

struct Entry {
    lua_State* thread = nullptr;
    // Registry reference that keeps the thread from being collected; the raw pointers here and in
    // byThread do not.
    int threadRef = LUA_NOREF;
    CoHandle handle;
    WaitKind wait = WaitKind::NextFrame;
    double seconds = 0;
    // True only while lua_resume of this thread is on the C++ stack. Stop and StopAll then leave
    // the engine task alone, since ending it would pull the frame from under the running code.
    bool running = false;
    bool stopRequested = false;
};

}  // namespace

struct LuaTasks::Core : std::enable_shared_from_this<LuaTasks::Core> {
    std::shared_ptr<LuaStateHandle> handle;
    Ref<Behaviour> owner;
    std::unordered_map<lua_State*, std::shared_ptr<Entry>> byThread;
};

namespace {

// Only the address matters: it is a registry key that no other code can produce by accident.
const char CORE_KEY = 0;

// Gives null when the key was not set, because lua_touserdata answers null for nil.
LuaTasks::Core* CoreOf(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&CORE_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* core = static_cast<LuaTasks::Core*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return core;
}

// Removes the task from its state when its engine task ends, however it ends.
struct Cleanup {
    std::shared_ptr<LuaTasks::Core> core;
    std::shared_ptr<Entry> entry;
    ~Cleanup() {
        // The entry member still owns the Entry after the map lets go of it, so the lines below
        // can use it.
        core->byThread.erase(entry->thread);
        // Once the state is closed its registry is gone, so there is nothing to release.
        if (core->handle->L && entry->threadRef != LUA_NOREF)
            luaL_unref(core->handle->L, LUA_REGISTRYINDEX, entry->threadRef);
        entry->threadRef = LUA_NOREF;
    }
};

// An error leaves the failed thread's stack as it was, so the traceback is read from there but
// pushed on L, where ReportError pops it.
void ReportThreadError(lua_State* L, lua_State* thread) {
    const char* msg = lua_tostring(thread, -1);
    luaL_traceback(L, thread, msg ? msg : "(a script error without a message)", 0);
    LuaState::ReportError(L);
}

// The pointers are taken by value so that the coroutine frame owns them across its waits.
Co Drive(std::shared_ptr<LuaTasks::Core> core, std::shared_ptr<Entry> entry, int nargs) {
    Cleanup cleanup{core, entry};
    int narg = nargs;
    while (core->handle->L && !entry->stopRequested) {
        int status;
        {
            // This scope and the Run below end before the co_await, so neither is held while the
            // task sleeps.
            LuaCallScope scope(core->handle);
            // Reset before each resume: a plain coroutine.yield() sets no kind and would otherwise
            // repeat the previous wait.
            entry->wait = WaitKind::NextFrame;
            entry->running = true;
            {
                LuaState::Run run(core->handle->L);
                status = lua_resume(entry->thread, narg);
            }
            entry->running = false;
            // Only the first resume passes arguments; later ones pass none, so the pause helpers
            // return nothing to the script.
            narg = 0;
            if (status != 0 && status != LUA_YIELD)
                ReportThreadError(core->handle->L, entry->thread);
            else if (status == LUA_YIELD)
                lua_settop(entry->thread, 0);
        }
        // Checked again because the script may have finished, failed, stopped itself or closed the
        // state during the resume.
        if (status != LUA_YIELD || entry->stopRequested || !core->handle->L) co_return;
        switch (entry->wait) {
            case WaitKind::Seconds: co_await Wait::Seconds(entry->seconds); break;
            case WaitKind::FixedStep: co_await Wait::FixedStep(); break;
            case WaitKind::EndOfFrame: co_await Wait::EndOfFrame(); break;
            default: co_await Wait::NextFrame(); break;
        }
    }
}

// For coroutine.start(f, 1, 2), n is 3: f, 1 and 2 move to the new thread and Drive gets 2 as its
// argument count.
int Start(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    LuaTasks::Core* core = CoreOf(L);
    Behaviour* owner = core ? core->owner.Get() : nullptr;
    if (!owner) return luaL_error(L, "coroutine.start: no component runs script tasks in this state");
    int n = lua_gettop(L);
    auto entry = std::make_shared<Entry>();
    entry->thread = lua_newthread(L);
    // luaL_ref pops a copy, leaving the original to be returned.
    lua_pushvalue(L, -1);
    entry->threadRef = luaL_ref(L, LUA_REGISTRYINDEX);  // the thread stays on the stack as the result
    for (int i = 1; i <= n; ++i) lua_pushvalue(L, i);
    lua_xmove(L, entry->thread, n);
    // Must come before StartCoroutine, as the first resume happens inside it and a pause helper
    // looks the thread up here.
    core->byThread[entry->thread] = entry;
    // Runs at once up to the coroutine's first wait.
    entry->handle = owner->StartCoroutine(Drive(core->shared_from_this(), entry, n - 1));
    if (!entry->handle) {
        // The task never ran (its owner is inactive), so nothing cleaned up after it.
        core->byThread.erase(entry->thread);
        luaL_unref(L, LUA_REGISTRYINDEX, entry->threadRef);
        return luaL_error(L, "coroutine.start: the component that runs script tasks is inactive");
    }
    return 1;
}

// The task of the running coroutine, or a script error naming the helper.
Entry& Current(lua_State* L, const char* helper) {
    // The lookup uses the calling thread itself, so a coroutine made with coroutine.create inside
    // a task is not found and gets the error.
    LuaTasks::Core* core = CoreOf(L);
    if (core) {
        auto it = core->byThread.find(L);
        if (it != core->byThread.end()) return *it->second;
    }
    luaL_error(L, "coroutine.%s: call it inside a coroutine started with coroutine.start", helper);
    __builtin_unreachable();
}

// The wait is stored before yielding because Drive reads it as soon as lua_resume returns.
int Pause(lua_State* L, const char* helper, WaitKind kind, double seconds = 0) {
    Entry& e = Current(L, helper);
    e.wait = kind;
    e.seconds = seconds;
    return lua_yield(L, 0);
}

int WaitSeconds(lua_State* L) { return Pause(L, "wait", WaitKind::Seconds, luaL_checknumber(L, 1)); }
int Step(lua_State* L) { return Pause(L, "step", WaitKind::NextFrame); }
int WaitFixed(lua_State* L) { return Pause(L, "waitforfixedupdate", WaitKind::FixedStep); }
int WaitEndOfFrame(lua_State* L) { return Pause(L, "waitforendofframe", WaitKind::EndOfFrame); }

int Stop(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTHREAD) return 0;
    LuaTasks::Core* core = CoreOf(L);
    if (!core) return 0;
    auto it = core->byThread.find(lua_tothread(L, 1));
    if (it == core->byThread.end()) return 0;
    // A copy, since StopCoroutine can destroy the Drive frame, whose Cleanup erases the map
    // element.
    std::shared_ptr<Entry> entry = it->second;
    entry->stopRequested = true;
    // A coroutine that stops itself ends at its next pause; others end now.
    if (!entry->running)
        if (Behaviour* owner = core->owner.Get()) owner->StopCoroutine(entry->handle);
    return 0;
}

}  // namespace

LuaTasks::LuaTasks(LuaState& state) : mCore(std::make_shared<Core>()) {
    mCore->handle = state.handle();
    lua_State* L = state.L();
    lua_pushlightuserdata(L, const_cast<char*>(&CORE_KEY));
    // A light userdata: Lua neither owns nor frees the core.
    lua_pushlightuserdata(L, mCore.get());
    lua_rawset(L, LUA_REGISTRYINDEX);
}

LuaTasks::~LuaTasks() { StopAll(); }

void LuaTasks::Register() {
    lua_State* L = mCore->handle->L;
    if (!L) return;
    lua_getglobal(L, "coroutine");
    const luaL_Reg helpers[] = {{"start", &Start},
                                {"wait", &WaitSeconds},
                                {"step", &Step},
                                {"waitforfixedupdate", &WaitFixed},
                                {"waitforendofframe", &WaitEndOfFrame},
                                {"stop", &Stop},
                                {nullptr, nullptr}};
    for (const luaL_Reg* r = helpers; r->name; ++r) {
        lua_pushcfunction(L, r->func);
        lua_setfield(L, -2, r->name);
    }
    lua_pop(L, 1);
}

void LuaTasks::SetOwner(Behaviour* owner) { mCore->owner = owner; }

Behaviour* LuaTasks::owner() const { return mCore->owner.Get(); }

void LuaTasks::StopAll() {
    // Iterates over a copy, because each stopped task erases itself from byThread.
    auto entries = mCore->byThread;
    Behaviour* owner = mCore->owner.Get();
    for (auto& [thread, entry] : entries) {
        entry->stopRequested = true;
        if (owner && !entry->running) owner->StopCoroutine(entry->handle);
    }
}

size_t LuaTasks::Count() const { return mCore->byThread.size(); }

}  // namespace engine::lua
