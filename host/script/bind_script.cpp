// Script bindings of the script host: the script manager, the timer service, the manager
// getters, the event bridges, and Util's two members that reach the script manager.
#include "engine/lua/Lua.h"
#include "engine/lua/LuaUITypes.h"
#include "host/script/DragListener.h"
#include "host/script/LuaBaseView.h"
#include "host/script/LuaHelper.h"
#include "host/script/LuaListener.h"
#include "host/script/LuaManager.h"
#include "host/script/ScriptTypes.h"
#include "host/script/TimerManager.h"
#include "host/core/AppFacade.h"
#include "host/util/UtilScript.h"
#include "host/util/UtilBindings.h"

namespace lumen {

namespace {

using engine::lua::LuaRef;
using engine::lua::LuaStack;
using engine::lua::LuaTypeDesc;

// Calls the function and pushes its results; nothing when it does not exist.
int CallAndPush(lua_State* L, LuaManager* manager, const std::string& name, int firstArg) {
    if (!manager) return 0;
    std::vector<LuaRef> args;
    for (int i = firstArg; i <= lua_gettop(L); ++i) args.emplace_back(L, i);
    auto results = manager->CallFunction(name, args);
    if (!results) return 0;
    for (const auto& r : *results) r.Push(L);
    return static_cast<int>(results->size());
}

// manager:CallFunction(name, ...)
int LuaManagerCallFunction(lua_State* L) {
    LuaManager* manager = LuaStack<LuaManager*>::Check(L, 1);
    if (!manager) return luaL_argerror(L, 1, "an object is needed here, not nil");
    return CallAndPush(L, manager, LuaStack<std::string>::Check(L, 2), 3);
}

// Util.CallMethod(module, func, ...)
int UtilCallMethod(lua_State* L) {
    std::string module = LuaStack<std::string>::Check(L, 1);
    std::string func = LuaStack<std::string>::Check(L, 2);
    return CallAndPush(L, AppFacade::Instance()->GetManager<LuaManager>(), module + "." + func, 3);
}

void BindScriptHost(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    const LuaTypeDesc any = LuaTypeDesc::Of(LuaTypeDesc::Kind::Any);
    const LuaTypeDesc str = LuaTypeDesc::Of(LuaTypeDesc::Kind::String);
    LuaTypeDesc results = LuaTypeDesc::Of(LuaTypeDesc::Kind::Multi);
    results.text = "any...";

    // The modules of the play components and of their base, filled by the modules that bind them.
    b.Module("LM_Game");
    b.Module("GameFramework");

    b.Class<LuaManager>("LuaManager")
        .Base<Manager>()
        .Raw("CallFunction", &LuaManagerCallFunction, false, {str, any}, results, V{"name", "..."})
        .Method("LuaGC", &LuaManager::LuaGC)
        .Method("Restart", &LuaManager::Restart)
        .Method("Close", &LuaManager::Close)
        .Method("DoFile", &LuaManager::DoFile, V{"filename"});

    b.Class<TimerInfo>("TimerInfo")
        .Static("New", [](const std::string& className) { return std::make_shared<TimerInfo>(className); }, V{"className"})
        .Static("New",
                [](const std::string& className, TimerInfo::Callback onTick) {
                    return std::make_shared<TimerInfo>(className, std::move(onTick));
                },
                V{"className", "onTick"})
        .Property("className", &TimerInfo::className)
        .Property("onTick", &TimerInfo::onTick)
        .Property("tick", &TimerInfo::tick)
        .Property("stop", &TimerInfo::stop)
        .Property("delete", &TimerInfo::delete_);

    b.Class<TimerManager>("TimerManager")
        .Base<Manager>()
        .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval)
        .Method("StartTimer", &TimerManager::StartTimer, V{"value"})
        .Method("StopTimer", &TimerManager::StopTimer)
        .Method("AddTimerEvent", &TimerManager::AddTimerEvent, V{"info"})
        .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent, V{"info"})
        .Method("StopTimerEvent", &TimerManager::StopTimerEvent, V{"info"})
        .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent, V{"info"});

    b.Class<LuaHelper>("LuaHelper")
        .Static("GetLuaManager", &LuaHelper::GetLuaManager)
        .Static("GetTimerManager", &LuaHelper::GetTimerManager)
        .Static("GetNetManager", &LuaHelper::GetNetManager)
        .Static("GetThreadManager", &LuaHelper::GetThreadManager)
        .Static("GetGameManager", &LuaHelper::GetGameManager)
        .Static("GetAssetManager", &LuaHelper::GetAssetManager)
        .Static("GetSoundManager", &LuaHelper::GetSoundManager)
        .Static("GetPoolManager", &LuaHelper::GetPoolManager)
        .Static("GetLayerManager", &LuaHelper::GetLayerManager);

    using engine::Component;
    using engine::GameObject;
    using engine::Transform;
    b.Class<LuaListener>("LuaListener")
        .Base<engine::Behaviour>()
        .Static("Get", static_cast<LuaListener* (*)(GameObject*)>(&LuaListener::Get), V{"go"})
        .Static("Get", static_cast<LuaListener* (*)(Transform*)>(&LuaListener::Get), V{"trans"})
        .Static("Get", static_cast<LuaListener* (*)(Component*)>(&LuaListener::Get), V{"com"})
        .Static("Get", static_cast<LuaListener* (*)(GameObject*, LuaRef)>(&LuaListener::Get), V{"go", "data"})
        .Static("Get", static_cast<LuaListener* (*)(Transform*, LuaRef)>(&LuaListener::Get), V{"trans", "data"})
        .Static("Get", static_cast<LuaListener* (*)(Component*, LuaRef)>(&LuaListener::Get), V{"com", "data"})
        .Static("GetSceneObject", &LuaListener::GetSceneObject, V{"go"})
        .Method("OnPointerClick", &LuaListener::OnPointerClick, V{"eventData"})
        .Property("data", &LuaListener::data)
        .Property("onClick", &LuaListener::onClick)
        .Property("onStart", &LuaListener::onStart)
        .Property("onDestroy", &LuaListener::onDestroy);

    b.Class<DragListener>("DragListener")
        .Base<engine::Behaviour>()
        .Static("Get", static_cast<DragListener* (*)(GameObject*)>(&DragListener::Get), V{"go"})
        .Static("Get", static_cast<DragListener* (*)(Transform*)>(&DragListener::Get), V{"trans"})
        .Static("Get", static_cast<DragListener* (*)(Component*)>(&DragListener::Get), V{"com"})
        .Method("SetCanvas", &DragListener::SetCanvas, V{"go"})
        .Method("OnBeginDrag", &DragListener::OnBeginDrag, V{"eventData"})
        .Method("OnDrag", &DragListener::OnDrag, V{"eventData"})
        .Method("OnEndDrag", &DragListener::OnEndDrag, V{"eventData"})
        .Method("OnPointerDown", &DragListener::OnPointerDown, V{"eventData"})
        .Method("OnDrop", &DragListener::OnDrop, V{"eventData"})
        .Property("onBeginDrag", &DragListener::onBeginDrag)
        .Property("onDrag", &DragListener::onDrag)
        .Property("onEndDrag", &DragListener::onEndDrag)
        .Property("onPointerDown", &DragListener::onPointerDown)
        .Property("onDrop", &DragListener::onDrop);

    b.Class<LuaBaseView>("LuaBaseView")
        .Base<engine::Behaviour>()
        .Property("Data", [](const LuaBaseView& v) { return v.Data(); }, [](LuaBaseView& v, std::any d) { v.SetData(std::move(d)); })
        .Method("Invalidate", &LuaBaseView::Invalidate);

    b.Class<UtilClass>("Util")
        .Raw("CallMethod", &UtilCallMethod, true, {str, str, any}, results, V{"module", "func", "..."})
        .Static("ClearMemory", &Util::ClearMemory);
}

}  // namespace

void RegisterScriptBindings() { engine::lua::LuaBindings::Add("ScriptHost", &BindScriptHost); }

}  // namespace lumen
