// Script bindings of the update pipeline's manager, the worker-thread manager with its event and
// report, the image loader that waits on patches, and LuaHelper's getters of these managers.
#include "engine/lua/Lua.h"
#include "host/script/LuaHelper.h"
#include "host/update/GameManager.h"
#include "host/update/PatchAction.h"
#include "host/update/ThreadManager.h"
#include "host/update/UIImageLoader.h"

namespace engine::lua {

// A patch listener from a script function: the function itself is the listener's identity, so
// removing with the same function finds what was added.
template <>
struct LuaStack<lumen::PatchAction> {
    // The listener holds the function's address as its key and a callable that runs the function
    // without arguments. Adding and removing each convert the script's argument anew, so the key
    // is what shows that two listeners came from one function.
    static lumen::PatchAction Check(lua_State* L, int i) {
        if (lua_type(L, i) != LUA_TFUNCTION) detail::TypeError(L, i, "function");
        // This is the address of the function object, not of its code. A closure written out again
        // with the same body normally has another address, so a script keeps the function in a
        // variable to remove it later.
        const void* key = lua_topointer(L, i);
        // Copies of the listener's callable share this one LuaFunction.
        auto fn = std::make_shared<LuaFunction>(L, i);
        return lumen::PatchAction(key, [fn] { fn->Call(); });
    }
    // Accepts exactly what Check accepts, so a table with a __call metamethod is no patch listener
    // either.
    static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TFUNCTION; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Function); }
};

// A report reaches the script as its own copy: the host's one lives only for the call.
template <>
struct LuaStack<lumen::NotiData> : LuaCopyStack<lumen::NotiData> {};

}  // namespace engine::lua

namespace lumen {

// Each Class call opens a chain in which Doc and Callback belong to the entry just before them, so
// a new entry goes after the Doc of the previous one. The V lists name the script's arguments in
// order, without the object a method is called on.
void BindUpdate(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::lua::LuaRef;

    b.Class<GameManager>("GameManager")
        .Doc("The resource update pipeline: configuration, first-start unpacking, version check, downloads, patches.")
        .Base<Manager>()
        .Method("CheckPatch", &GameManager::CheckPatch)
        .Doc("Starts a fresh patch check: new listener table, then the patch list downloads in the background.")
        .Method("AddPatchEvent", &GameManager::AddPatchEvent, V{"name", "action"})
        .Callback<void()>()
        .Doc("Calls `action` once the patch file `name` is stored; ignored before the first CheckPatch.")
        .Method("RemovePatchEvent", &GameManager::RemovePatchEvent, V{"name", "action"})
        .Callback<void()>()
        .Doc("Removes the first listener of `name` that is this same function, at most one.")
        .Method("ExitGame", &GameManager::ExitGame)
        .Doc("Restarts the game in process: first scene, new script state and UI layers, bundles released, pipeline again.");

    // A script either constructs an empty event and sets Key and evParams itself, or gives both to
    // New. The key is not checked here in either case.
    b.Class<ThreadEvent>("ThreadEvent")
        .Doc("A job for the worker thread: its key (\"ExtractFile\") and its parameters.")
        .Constructor<>()
        .Static(
            "New",
            [](const std::string& key, std::vector<std::any> params) {
                auto ev = std::make_shared<ThreadEvent>();
                ev->Key = key;
                // The vector came in by value, so the move hands the parameters over without
                // copying each std::any.
                ev->evParams = std::move(params);
                return ev;
            },
            V{"key", "params"})
        .Doc("A new event, empty or with its key and parameters, e.g. (\"ExtractFile\", {archive, destination}).")
        .Property("Key", &ThreadEvent::Key)
        .Doc("What the worker does: \"ExtractFile\" unpacks a packaged archive.")
        .Property("evParams", &ThreadEvent::evParams)
        .Doc("The job's parameters; \"ExtractFile\" takes the archive path inside the package and the destination folder.");

    // No constructor is bound, so a script makes a report with New. One passed to a callback is
    // the script's own copy and may be kept after the callback returns.
    b.Class<NotiData>("NotiData")
        .Doc("A report of the worker thread: its name and one value.")
        .Static(
            "New",
            [](const std::string& name, std::any param) { return std::make_shared<NotiData>(name, std::move(param)); },
            V{"name", "param"})
        .Doc("A report with this name and value.")
        .Property("evName", &NotiData::evName)
        .Doc("\"ExtractUpdate\", \"ExtractFinish\" or \"ExtractFailed\".")
        .Property("evParam", &NotiData::evParam)
        .Doc("The progress (0 to 1) of \"ExtractUpdate\", the reason of \"ExtractFailed\", nil otherwise.");

    b.Class<ThreadManager>("ThreadManager")
        .Doc("Runs long jobs (unpacking an archive) one at a time on one worker thread.")
        .Base<Manager>()
        .Method(
            "AddEvent",
            [](ThreadManager& m, const ThreadEvent& ev, ThreadManager::Callback func) {
                // The script's AddEvent is AddMainThreadEvent here. The lambda's first parameter
                // is the manager itself, which is why V names only `ev` and `func`.
                m.AddMainThreadEvent(ev, std::move(func));
            },
            V{"ev", "func"})
        .Callback<void(const NotiData&)>({"data"})
        .Doc("Queues the job; `func` (the manager's one callback, the latest given) gets its reports at the next frames.")
        .ReadOnly("PendingCount", &ThreadManager::PendingCount)
        .Doc("How many jobs wait for the worker.");

    // bind_module.cpp registers the component under this same name; here it gets its script
    // method.
    b.Class<UIImageLoader>("UIImageLoader")
        .Method("SetDirty", &UIImageLoader::SetDirty)
        .Doc("Loads and shows the texture of `source` again.");

    // The getters of the managers this floor owns; the rest are the script host's.
    b.Class<LuaHelper>("LuaHelper")
        .Static("GetGameManager", [] { return LuaHelper::Get<GameManager>("GameManager"); })
        .Doc("The update pipeline's manager, or nil before it exists.")
        .Static("GetThreadManager", [] { return LuaHelper::Get<ThreadManager>("ThreadManager"); })
        .Doc("The worker-thread manager, or nil before it exists.");
}

}  // namespace lumen
