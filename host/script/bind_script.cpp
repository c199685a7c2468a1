// Script bindings of the script host: the script manager, the timer service, the manager
// getters, the event bridges, and Util's two members that reach the script manager.
#include "engine/lua/Lua.h"
#include "engine/ui/bind_ui_types.h"
#include "host/assets/AssetManager.h"
#include "host/core/AppFacade.h"
#include "host/platform/NetworkManager.h"
#include "host/script/DragListener.h"
#include "host/script/LuaBaseView.h"
#include "host/script/LuaHelper.h"
#include "host/script/LuaListener.h"
#include "host/script/LuaManager.h"
#include "host/script/TimerManager.h"
#include "host/ui/LayerManager.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"
#include "host/util/UtilScript.h"
#include "host/util/bind_util.h"

namespace lumen {

namespace {

using engine::lua::LuaRef;
using engine::lua::LuaStack;
using engine::lua::LuaTypeDesc;

// Calls the function with the values from `firstArg` up and answers its results; nothing when
// it does not exist. The caller is a script, so an error the function raises is the caller's
// error, with the function's own message (pcall around the call sees it), rather than a line
// in the log and an answer of nothing. Host calls by name keep logging (LuaManager::CallFunction).
int CallAndPush(lua_State* L, LuaManager* manager, const std::string& name, int firstArg) {
    // A missing manager, a closed state and an unknown function all answer 0 results, so the
    // script gets nothing back rather than an error.
    if (!manager) return 0;
    engine::lua::LuaState* state = manager->state();
    if (!state || !state->IsOpen()) return 0;
    if (engine::lua::LuaState::From(L) != state) {
        // A script of another state reaches the manager's: its values cannot cross, so the
        // call goes through the host's path.
        std::vector<LuaRef> args;
        // Lua's stack counts from 1 and its top index is itself a value, hence the <=. With
        // firstArg 3 and five values on the stack, the arguments are 3, 4 and 5; with nothing
        // after the name the list stays empty.
        for (int i = firstArg; i <= lua_gettop(L); ++i) args.emplace_back(L, i);
        auto results = manager->CallFunction(name, args);
        if (!results) return 0;
        // The results go on top of the arguments still lying on L. Lua takes only as many values
        // from the top as the returned count says, so the arguments below need no clearing.
        for (const auto& r : *results) r.Push(L);
        return static_cast<int>(results->size());
    }
    // The path for a script of the manager's own state: the values stay on L, the caller's own
    // stack, from the arguments to the results, with no LuaRef made for each of them.
    std::shared_ptr<engine::lua::LuaFunction> fn = state->GetFunction(name);
    if (!fn) return 0;
    // The number of slots below the first argument, which the call leaves untouched. With firstArg
    // 3 it is 2: the manager and the name, or the module and the function.
    const int base = firstArg - 1;
    // Pushed before Dispose: from here on the stack slot keeps the function reachable for the
    // collector, so the host's reference can go before the call, whether that returns or fails.
    fn->ref().Push(L);
    fn->Dispose();
    // A protected call needs the function below its arguments. For firstArg 3 and arguments a, b
    // the stack goes from (1, 2, a, b, fn) to (1, 2, fn, a, b); the top is then 5, so nargs is 5 -
    // 3 = 2. Counting before the insert, or without the function on the stack, would give a
    // different number.
    lua_insert(L, firstArg);
    const int nargs = lua_gettop(L) - firstArg;
    // Declared outside the braces because they end the call scope before the status is acted on:
    // lua_error does not return, so the scope must be closed by then.
    int status = 0;
    {
        engine::lua::LuaCallScope scope(state->handle());
        // LUA_MULTRET keeps every result instead of cutting them to a fixed number. The call
        // replaces the function and its arguments with the results, or with one error value.
        status = engine::lua::LuaState::PCall(L, nargs, LUA_MULTRET, 0);
    }
    // Raises the error value that the failed call left on top of the stack, so a pcall in the
    // calling script receives it unchanged.
    if (status != 0) return lua_error(L);
    // The results begin where the function stood, so what lies above base is the count: with base
    // 2 and three results the top is 5 and the answer is 3. A function that returns nothing
    // answers 0.
    return lua_gettop(L) - base;
}

// manager:CallFunction(name, ...)
int LuaManagerCallFunction(lua_State* L) {
    // With the colon call the manager itself is argument 1 and the dotted name argument 2, so the
    // values to pass on begin at 3.
    LuaManager* manager = LuaStack<LuaManager*>::Check(L, 1);
    // Checked here because CallAndPush treats a null manager as nothing to call, which would hide
    // a script's mistake of calling on nil.
    if (!manager) return luaL_argerror(L, 1, "an object is needed here, not nil");
    return CallAndPush(L, manager, LuaStack<std::string>::Check(L, 2), 3);
}

// Util.CallMethod(module, func, ...)
int UtilCallMethod(lua_State* L) {
    // There is no self here: the module and the function name take slots 1 and 2, which again puts
    // the first passed value at 3.
    std::string module = LuaStack<std::string>::Check(L, 1);
    std::string func = LuaStack<std::string>::Check(L, 2);
    // The manager is looked up anew at each call, so no pointer to it is kept between calls. The
    // two names are joined into one dotted name: "Shop" and "Open" look up "Shop.Open".
    return CallAndPush(L, AppFacade::Instance()->GetManager<LuaManager>(), module + "." + func, 3);
}

}  // namespace

// Run through the Bind entry of the module descriptor. Each class is described by one chain in
// which order matters: Doc and Callback speak of the entry just before them, so a new member goes
// in together with its own Doc, not between another member and its text.
void BindScriptHost(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // Raw entries are plain lua_CFunctions whose C++ signature says nothing of their arguments or
    // results, so these descriptors state the types by hand. They must be kept in step with what
    // the two functions above read.
    const LuaTypeDesc any = LuaTypeDesc::Of(LuaTypeDesc::Kind::Any);
    const LuaTypeDesc str = LuaTypeDesc::Of(LuaTypeDesc::Kind::String);
    LuaTypeDesc results = LuaTypeDesc::Of(LuaTypeDesc::Kind::Multi);
    results.text = "any...";

    // The modules of the play components and of their base, filled by the modules that bind them.
    b.Module("LM_Game");
    b.Module("GameFramework");

    // CallFunction is bound Raw since its numbers of arguments and results vary from call to call.
    // Its flag is false because it is called on an object, and its list {str, any} leaves that
    // object out: "name" is the first listed parameter but stack index 2.
    b.Class<LuaManager>("LuaManager")
        .Doc("The script manager: owns the one Lua state, its loader and the per-frame looper.")
        .Base<Manager>()
        .Raw("CallFunction", &LuaManagerCallFunction, false, {str, any}, results, V{"name", "..."})
        .Doc("Calls the global function of a dotted name with the other arguments; its results, or nothing when absent.")
        .Method("LuaGC", &LuaManager::LuaGC)
        .Doc("Runs a full garbage collection of the script state.")
        .Method("Restart", &LuaManager::Restart)
        .Doc("Closes the script state once the running call returns and makes a new one on the next frame.")
        .Method("Close", &LuaManager::Close)
        .Doc("Disposes the script state.")
        .Method("DoFile", &LuaManager::DoFile, V{"filename"})
        .Doc("Runs one script file through the loader; false when it is missing or fails.");

    // New hands out a shared_ptr, so the script and the timer's list own the event together, and
    // it lives while either holds it. Events are told apart by object, not by className: two made
    // under one name tick separately, and removing or stopping needs the same object that was
    // added. Without a callback an event only counts its ticks. The stop and delete properties are
    // the very flags that StopTimerEvent and RemoveTimerEvent set.
    b.Class<TimerInfo>("TimerInfo")
        .Doc("One event of the timer service: counts its ticks and calls `onTick` at each until stopped or deleted.")
        .Static(
            "New", [](const std::string& className) { return std::make_shared<TimerInfo>(className); }, V{"className"})
        .Static(
            "New",
            [](const std::string& className, TimerInfo::Callback onTick) {
                return std::make_shared<TimerInfo>(className, std::move(onTick));
            },
            V{"className", "onTick"})
        .Callback<void(TimerInfo&)>({"info"})
        .Doc("A timer event under a name, optionally with the function called at each tick.")
        .Property("className", &TimerInfo::className)
        .Doc("The name the event was made with.")
        .Property("onTick", &TimerInfo::onTick)
        .Callback<void(TimerInfo&)>({"info"})
        .Doc("Called with the event at each tick it is not stopped.")
        .Property("tick", &TimerInfo::tick)
        .Doc("The ticks counted so far.")
        .Property("stop", &TimerInfo::stop)
        .Doc("While true the event is held: no ticks, no calls.")
        .Property("delete", &TimerInfo::delete_)
        .Doc("Once true the event leaves the timer at its next tick.");

    // Setting Interval does not cut short a wait in progress: the ticking coroutine reads it again
    // at its next wait, while StartTimer begins a new wait at once. StartTimer(0) still restarts,
    // with the interval kept as it was. ResumeTimerEvent clears the delete mark as well as the
    // hold, so it also takes back a removal that no tick has carried out yet.
    b.Class<TimerManager>("TimerManager")
        .Doc("The timer service: every Interval seconds of game time it ticks each running timer event.")
        .Base<Manager>()
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval)
        .Doc("Seconds between ticks; values of zero or less are ignored.")
        .Method("StartTimer", &TimerManager::StartTimer, V{"value"})
        .Doc("Starts (or restarts) ticking every `value` seconds.")
        .Method("StopTimer", &TimerManager::StopTimer)
        .Doc("Stops ticking; the events stay.")
        .Method("AddTimerEvent", &TimerManager::AddTimerEvent, V{"info"})
        .Doc("Adds an event to tick; an event added twice is ticked once.")
        .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent, V{"info"})
        .Doc("Marks the event deleted; it leaves the list at the next tick.")
        .Method("StopTimerEvent", &TimerManager::StopTimerEvent, V{"info"})
        .Doc("Holds the event: it is not ticked until resumed.")
        .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent, V{"info"})
        .Doc("Lets a held event tick again.");

    // Each getter answers its manager as its own class; the update pipeline's floor adds the
    // getters of the managers it owns (GameManager, ThreadManager).
    b.Class<LuaHelper>("LuaHelper")
        .Doc("Hands the host's managers to scripts, each as its own class, or nil when it does not exist.")
        .Static("GetLuaManager", [] { return LuaHelper::Get<LuaManager>("LuaManager"); })
        .Doc("The script manager.")
        .Static("GetTimerManager", [] { return LuaHelper::Get<TimerManager>("TimerManager"); })
        .Doc("The timer service.")
        .Static("GetNetManager", [] { return LuaHelper::Get<NetworkManager>("NetworkManager"); })
        .Doc("The network manager with the game-server socket.")
        .Static("GetAssetManager", [] { return LuaHelper::Get<AssetManager>("AssetManager"); })
        .Doc("The asset manager: bundles and the assets in them.")
        .Static("GetSoundManager", [] { return LuaHelper::Get<SoundManager>("SoundManager"); })
        .Doc("The sound manager: background music and effects.")
        .Static("GetPoolManager", [] { return LuaHelper::Get<PoolManager>("PoolManager"); })
        .Doc("The object pool manager.")
        .Static("GetLayerManager", [] { return LuaHelper::Get<LayerManager>("LayerManager"); })
        .Doc("The UI layer manager: the UI root and its five layers.");

    using engine::Component;
    using engine::GameObject;
    using engine::Transform;
    using engine::ui::PointerEventData;
    // Get is overloaded, so each static_cast picks the one function whose address is meant;
    // without it the name would be ambiguous. Scripts see a single Get that takes a game object, a
    // transform or a component, with or without data. One Doc after the last overload serves the
    // whole group.
    b.Class<LuaListener>("LuaListener")
        .Static("Get", static_cast<LuaListener* (*)(GameObject*)>(&LuaListener::Get), V{"go"})
        .Static("Get", static_cast<LuaListener* (*)(Transform*)>(&LuaListener::Get), V{"trans"})
        .Static("Get", static_cast<LuaListener* (*)(Component*)>(&LuaListener::Get), V{"com"})
        .Static("Get", static_cast<LuaListener* (*)(GameObject*, LuaRef)>(&LuaListener::Get), V{"go", "data"})
        .Static("Get", static_cast<LuaListener* (*)(Transform*, LuaRef)>(&LuaListener::Get), V{"trans", "data"})
        .Static("Get", static_cast<LuaListener* (*)(Component*, LuaRef)>(&LuaListener::Get), V{"com", "data"})
        .Doc("The element's listener, added when it has none; with `data`, that replaces the listener's data.")
        .Static("GetSceneObject", &LuaListener::GetSceneObject, V{"go"})
        .Doc("The scene object's listener, added when it has none.")
        .Method("OnPointerClick", &LuaListener::OnPointerClick, V{"eventData"})
        .Doc("Runs a click as the UI does: calls onClick with the element and the data.")
        .Property("data", &LuaListener::data)
        .Doc("The script value handed back to every callback.")
        .Property("onClick", &LuaListener::onClick)
        .Callback<void(GameObject*, LuaRef)>({"go", "data"})
        .Doc("Called on every click with the element and the data.")
        .Property("onStart", &LuaListener::onStart)
        .Callback<void(LuaRef)>({"data"})
        .Doc("Called once at the listener's start with the data.")
        .Property("onDestroy", &LuaListener::onDestroy)
        .Callback<void(LuaRef)>({"data"})
        .Doc("Called when the element is destroyed, with the data.");

    // The On... methods are the entry points the UI calls, and the properties spelled with a small
    // "on" hold the script's handlers. In each Callback the names must match the signature in
    // number and order: onDrag alone has a third value, the position, which depends on the
    // rectangle chosen with SetCanvas.
    b.Class<DragListener>("DragListener")
        .Static("Get", static_cast<DragListener* (*)(GameObject*)>(&DragListener::Get), V{"go"})
        .Static("Get", static_cast<DragListener* (*)(Transform*)>(&DragListener::Get), V{"trans"})
        .Static("Get", static_cast<DragListener* (*)(Component*)>(&DragListener::Get), V{"com"})
        .Doc("The element's drag listener, added when it has none.")
        .Method("SetCanvas", &DragListener::SetCanvas, V{"go"})
        .Doc("Reports drag positions in `go`'s rectangle from now on (none when it has no rectangle).")
        .Method("OnBeginDrag", &DragListener::OnBeginDrag, V{"eventData"})
        .Doc("Runs a drag start as the UI does: calls onBeginDrag.")
        .Method("OnDrag", &DragListener::OnDrag, V{"eventData"})
        .Doc("Runs a drag move as the UI does: calls onDrag with the position in the canvas rectangle.")
        .Method("OnEndDrag", &DragListener::OnEndDrag, V{"eventData"})
        .Doc("Runs a drag end as the UI does: calls onEndDrag.")
        .Method("OnPointerDown", &DragListener::OnPointerDown, V{"eventData"})
        .Doc("Runs a press as the UI does: calls onPointerDown.")
        .Method("OnDrop", &DragListener::OnDrop, V{"eventData"})
        .Doc("Runs a drop as the UI does: calls onDrop.")
        .Property("onBeginDrag", &DragListener::onBeginDrag)
        .Callback<void(GameObject*, PointerEventData&)>({"go", "eventData"})
        .Doc("Called when a drag starts, with the element and the pointer event.")
        .Property("onDrag", &DragListener::onDrag)
        .Callback<void(GameObject*, PointerEventData&, engine::Vector2)>({"go", "eventData", "position"})
        .Doc("Called at each drag move, with the position in the canvas rectangle's local coordinates.")
        .Property("onEndDrag", &DragListener::onEndDrag)
        .Callback<void(GameObject*, PointerEventData&)>({"go", "eventData"})
        .Doc("Called when a drag ends.")
        .Property("onPointerDown", &DragListener::onPointerDown)
        .Callback<void(GameObject*, PointerEventData&)>({"go", "eventData"})
        .Doc("Called when a pointer presses the element.")
        .Property("onDrop", &DragListener::onDrop)
        .Callback<void(GameObject*, PointerEventData&)>({"go", "eventData"})
        .Doc("Called when a drag is dropped on the element.");

    // Data goes through lambdas so that an assignment in a script runs SetData, and with it the
    // invalidation, instead of writing a field. After changing the inside of a table already set
    // as Data, a script calls Invalidate itself, as no assignment takes place.
    b.Class<LuaBaseView>("LuaBaseView")
        .Property(
            "Data", [](const LuaBaseView& v) { return v.Data(); },
            [](LuaBaseView& v, std::any d) { v.SetData(std::move(d)); })
        .Doc("The view's data; setting it invalidates the view.")
        .Method("Invalidate", &LuaBaseView::Invalidate)
        .Doc("Marks the view for a redraw with its current data.");

    // CallMethod is flagged true, as a function called on the class without an object, so its
    // descriptor list starts at stack index 1 and names both strings, unlike that of LuaManager's
    // CallFunction.
    b.Class<UtilClass>("Util")
        .Raw("CallMethod", &UtilCallMethod, true, {str, str, any}, results, V{"module", "func", "..."})
        .Doc(
            "Calls the script function `module.func` with the rest of the arguments; its results, or nothing; its error is "
            "raised here.")
        .Static("ClearMemory", &Util::ClearMemory)
        .Doc("Frees memory: host collection, unused assets, then a full script collection.");
}

}  // namespace lumen
