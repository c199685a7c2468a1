// Script bindings of Util (logging, files, time, numbers, scene and UI helpers, tweens), of
// GFBehaviour under GameFramework, and of the sound and pool managers.
#include <memory>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "host/util/GFBehaviour.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"
#include "host/core/UtilLog.h"
#include "host/util/UtilFile.h"
#include "host/util/UtilScene.h"
#include "host/util/UtilTween.h"
#include "host/util/UtilUI.h"
#include "host/util/UtilValue.h"
#include "host/util/UtilBindings.h"

namespace engine::lua {

// A script value for the number conversions: nil, a truth value, a number (whole when it is
// one) or a text.
template <>
struct LuaStack<lumen::AnyValue> {
    static void Push(lua_State* L, const lumen::AnyValue& v) {
        std::visit(
            [L](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::monostate>) lua_pushnil(L);
                else LuaStack<X>::Push(L, x);
            },
            v);
    }
    static lumen::AnyValue Check(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
            case LUA_TNUMBER: {
                double n = lua_tonumber(L, i);
                if (n == static_cast<double>(static_cast<int64_t>(n)) && n > -9.2e18 && n < 9.2e18) return static_cast<int64_t>(n);
                return n;
            }
            case LUA_TSTRING: return LuaStack<std::string>::Check(L, i);
            case LUA_TNIL:
            case LUA_TNONE: return std::monostate{};
            default: detail::TypeError(L, i, "a number, text, boolean or nil");
        }
    }
    static bool Is(lua_State* L, int i) { return lua_type(L, i) <= LUA_TSTRING && lua_type(L, i) != LUA_TLIGHTUSERDATA; }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

// What a control reports to a change handler: a number, a truth value, a text or a vector.
template <>
struct LuaStack<lumen::Util::ChangeValue> {
    static void Push(lua_State* L, const lumen::Util::ChangeValue& v) {
        std::visit([L](const auto& x) { LuaStack<std::decay_t<decltype(x)>>::Push(L, x); }, v);
    }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

}  // namespace engine::lua

namespace lumen {

namespace {

// Util is a static class; an instance made by a script carries nothing.
int NewUtil(lua_State* L) {
    static char instance;
    engine::lua::LuaObjects::PushPointer(L, &instance, typeid(UtilClass), &instance, typeid(UtilClass), nullptr);
    return 1;
}

void BindUtil(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::GameObject;
    using engine::Transform;
    using engine::Vector3;
    using engine::lua::LuaTypeDesc;
    using Callback = Util::TweenCallback;

    b.Class<UtilClass>("Util")
        .Raw("New", &NewUtil, true, {}, LuaTypeDesc::ClassOf(typeid(UtilClass)))
        .Static("Int", &Util::Int, V{"o"})
        .Static("Float", &Util::Float, V{"o"})
        .Static("Long", &Util::Long, V{"o"})
        .Static("RandomInt", &Util::RandomInt, V{"min", "max"})
        .Static("Random", &Util::Random, V{"min", "max"})
        .Static("Uid", &Util::Uid, V{"uid"})
        .Static("GetTime", static_cast<int64_t (*)()>(&Util::GetTime))
        .Static("AddAudioListener", &Util::AddAudioListener, V{"_go"})
        .Static("AddAudioSource", &Util::AddAudioSource, V{"_go"})
        .Static("Child", static_cast<GameObject* (*)(GameObject*, const std::string&)>(&Util::Child), V{"go", "subnode"})
        .Static("Child", static_cast<GameObject* (*)(Transform*, const std::string&)>(&Util::Child), V{"go", "subnode"})
        .Static("Peer", static_cast<GameObject* (*)(GameObject*, const std::string&)>(&Util::Peer), V{"go", "subnode"})
        .Static("Peer", static_cast<GameObject* (*)(Transform*, const std::string&)>(&Util::Peer), V{"go", "subnode"})
        .Static("AddChild", static_cast<GameObject* (*)(Transform*, const engine::Template*)>(&Util::AddChild),
                V{"parent", "prefab"})
        .Static("AddChild", static_cast<GameObject* (*)(Transform*, GameObject*)>(&Util::AddChild), V{"parent", "prefab"})
        .Static("md5", &Util::md5, V{"source"})
        .Static("md5file", &Util::md5file, V{"file"})
        .Static("filesize", &Util::filesize, V{"file"})
        .Static("ClearChild", &Util::ClearChild, V{"go"})
        .Static("GetFileText", &Util::GetFileText, V{"path"})
        .Static("Log", &Util::Log, V{"str"})
        .Static("LogWarning", &Util::LogWarning, V{"str"})
        .Static("LogError", &Util::LogError, V{"str"})
        .Static("LogFile", &Util::LogFile, V{"str"})
        .Static("CreateFolder", &Util::CreateFolder, V{"path"})
        .Static("FastShake", &Util::FastShake, V{"_go", "_time"})
        .Static("GetChild", &Util::GetChild, V{"_go", "_subnode"})
        .Static("DestroyAllChild", &Util::DestroyAllChild, V{"_obj"})
        .Static("SetParent", &Util::SetParent, V{"_child", "_father"})
        .Static("Range", &Util::Range, V{"_min", "_max"})
        .Static("Distance", &Util::Distance, V{"_start", "_end"})
        .Static("SetUIParent", &Util::SetUIParent, V{"_child", "_father"})
        .Static("SetPosition", &Util::SetPosition, V{"_child", "_x", "_y", "_z"})
        .Static("SetLocalPosition", &Util::SetLocalPosition, V{"_child", "_x", "_y", "_z"})
        .Static("SetEulerAngles", &Util::SetEulerAngles, V{"_child", "_x", "_y", "_z"})
        .Static("SetLocalEulerAngles", &Util::SetLocalEulerAngles, V{"_child", "_x", "_y", "_z"})
        .Static("SetLocalScale", &Util::SetLocalScale, V{"_child", "_x", "_y", "_z"})
        .Static("SetUIAnchoredPosition3D", &Util::SetUIAnchoredPosition3D, V{"_child", "_x", "_y", "_z"})
        .Static("SetUIAnchorPos", &Util::SetUIAnchorPos, V{"_child", "_x", "_y"})
        .Static("SetUIPivot", &Util::SetUIPivot, V{"_child", "_x", "_y"})
        .Static("SetUIAnchorMax", &Util::SetUIAnchorMax, V{"_child", "_x", "_y"})
        .Static("SetUIAnchorMin", &Util::SetUIAnchorMin, V{"_child", "_x", "_y"})
        .Static("SetUISize", &Util::SetUISize, V{"_child", "_x", "_y"})
        .Static("SetColor", &Util::SetColor, V{"_child", "_r", "_g", "_b", "_a"})
        .Static("SetUIProgress", &Util::SetUIProgress, V{"_child", "_current", "_width"})
        .Static("PadLeft", &Util::PadLeft, V{"_s", "_pa", "_le"})
        .Static("PadRight", &Util::PadRight, V{"_s", "_pa", "_le"})
        .Static("ChangeAlpha", [](GameObject* go, float a, float t) { Util::ChangeAlpha(go, a, t); }, V{"_go", "_a", "_time"})
        .Static("ChangeAlpha", [](GameObject* go, float a, float t, Callback end) { Util::ChangeAlpha(go, a, t, std::move(end)); },
                V{"_go", "_a", "_time", "_end"})
        .Static("Instance", &Util::Instance, V{"_obj"})
        .Static("MoveToNumber", &Util::MoveToNumber, V{"_get", "_set", "_end", "_time"})
        .Static("MoveTo", [](GameObject* go, float x, float y, float z, float t) { return Util::MoveTo(go, x, y, z, t); },
                V{"_go", "_x", "_y", "_z", "_time"})
        .Static("MoveTo",
                [](GameObject* go, float x, float y, float z, float t, Callback end) {
                    return Util::MoveTo(go, x, y, z, t, std::move(end));
                },
                V{"_go", "_x", "_y", "_z", "_time", "_end"})
        .Static("MoveToBySpeed", &Util::MoveToBySpeed, V{"_go", "_target", "_speed"})
        .Static("SortingOrderTo", &Util::SortingOrderTo, V{"_go", "_x", "_time"})
        .Static("AlphaTo", &Util::AlphaTo, V{"_go", "_x", "_time"})
        .Static("MoveToWorld", &Util::MoveToWorld, V{"_go", "_x", "_y", "_z", "_time", "_e"})
        .Static("Angle", &Util::Angle, V{"_base", "_start", "_end"})
        .Static("ScaleTo", [](GameObject* go, float x, float y, float z, float t) { Util::ScaleTo(go, x, y, z, t); },
                V{"_go", "_x", "_y", "_z", "_time"})
        .Static("ScaleTo",
                [](GameObject* go, float x, float y, float z, float t, Callback end) {
                    Util::ScaleTo(go, x, y, z, t, std::move(end));
                },
                V{"_go", "_x", "_y", "_z", "_time", "_end"})
        .Static("RotateTo", &Util::RotateTo, V{"_go", "_x", "_y", "_z", "_time"})
        .Static("SetText", &Util::SetText, V{"_go", "_s"})
        .Static("SetCanvasSortingOrder", &Util::SetCanvasSortingOrder, V{"_go", "_order"})
        .Static("DestroyDelay", &Util::DestroyDelay, V{"_obj", "_time"})
        .Static("FindSceneObject", &Util::FindSceneObject, V{"_name"})
        .Static("AddChangeEvent", static_cast<void (*)(GameObject*, int, Util::ChangeHandler)>(&Util::AddChangeEvent),
                V{"go", "id", "func"})
        .Static("AddChangeEvent", static_cast<void (*)(engine::Component*, int, Util::ChangeHandler)>(&Util::AddChangeEvent),
                V{"go", "id", "func"})
        .Static("AddEditEndEvent", &Util::AddEditEndEvent, V{"go", "func"})
        .StaticReadOnly("NetAvailable", &Util::NetAvailable)
        .StaticReadOnly("IsWifi", &Util::IsWifi);

    using GameFramework::GFBehaviour;
    // Get hands out the first GFBehaviour of an object as one, whatever its concrete class: a
    // play component the scripts have no class for still shows its placement properties.
    b.Class<GFBehaviour>("GameFramework.GFBehaviour")
        .Base<engine::Behaviour>()
        .Static("Get", [](GameObject* go) { return go ? go->GetComponent<GFBehaviour>() : nullptr; }, V{"go"})
        .Static("Get", [](engine::Component* c) { return c ? c->GetComponent<GFBehaviour>() : nullptr; }, V{"com"})
        .Property("eulerAngles", &GFBehaviour::eulerAngles, &GFBehaviour::SetEulerAngles)
        .Property("localEulerAngles", &GFBehaviour::localEulerAngles, &GFBehaviour::SetLocalEulerAngles)
        .Property("localPosition", &GFBehaviour::localPosition, &GFBehaviour::SetLocalPosition)
        .Property("localRotation", &GFBehaviour::localRotation, &GFBehaviour::SetLocalRotation)
        .Property("localScale", &GFBehaviour::localScale, &GFBehaviour::SetLocalScale)
        .Property("position", &GFBehaviour::position, &GFBehaviour::SetPosition)
        .Property("rotation", &GFBehaviour::rotation, &GFBehaviour::SetRotation)
        .ReadOnly("lossyScale", &GFBehaviour::lossyScale)
        .ReadOnly("parent", &GFBehaviour::parent);
}

// A scene-object pool as a script holds it. The manager owns its pools and frees one when a
// second CreatePool takes its name, so the script keeps the manager and the name and finds the
// pool again at each use; a pool that is no longer the one stored there is refused, never read.
class ScriptScenePool {
public:
    ScriptScenePool(PoolManager* manager, SceneObjectPool* pool)
        : mManager(manager), mName(pool->poolName()), mPool(pool) {}

    static std::shared_ptr<ScriptScenePool> Wrap(PoolManager& manager, SceneObjectPool* pool) {
        return pool ? std::make_shared<ScriptScenePool>(&manager, pool) : nullptr;
    }

    SceneObjectPool& Pool() const {
        PoolManager* manager = mManager.Get();
        if (!manager) throw std::runtime_error("the pool \"" + mName + "\" belongs to a destroyed PoolManager");
        if (manager->GetPool(mName) != mPool)
            throw std::runtime_error("the pool \"" + mName + "\" was replaced by a later CreatePool of that name");
        return *mPool;
    }
    bool Same(const ScriptScenePool& other) const { return mManager.Get() == other.mManager.Get() && mPool == other.mPool; }

private:
    engine::Ref<PoolManager> mManager;
    std::string mName;
    SceneObjectPool* mPool;  // only read after Pool() found it still stored
};

void BindManagers(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::GameObject;

    b.Class<SoundManager>("SoundManager")
        .Base<Manager>()
        .Method("LoadAudioClip", &SoundManager::LoadAudioClip, V{"path"})
        .Method("CanPlayBackSound", &SoundManager::CanPlayBackSound)
        .Method("PlayBacksound", &SoundManager::PlayBacksound, V{"name", "canPlay"})
        .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
        .Method("Play", &SoundManager::Play, V{"clip", "position"});

    // The typed pools are generic in a C++ type and stay on the host's side.
    b.Class<PoolManager>("PoolManager")
        .Base<Manager>()
        .ReadOnly("PoolRootObject", [](PoolManager& m) { return m.PoolRootObject(); })
        .Method("CreatePool",
                [](PoolManager& m, const std::string& poolName, int initSize, int maxSize, engine::Object* templateObject) {
                    return ScriptScenePool::Wrap(m, m.CreatePool(poolName, initSize, maxSize, templateObject));
                },
                V{"poolName", "initSize", "maxSize", "template"})
        .Method("GetPool", [](PoolManager& m, const std::string& poolName) { return ScriptScenePool::Wrap(m, m.GetPool(poolName)); },
                V{"poolName"})
        .Method("Get", [](PoolManager& m, const std::string& poolName) { return m.Get(poolName); }, V{"poolName"})
        .Method("Release", [](PoolManager& m, const std::string& poolName, GameObject* go) { m.Release(poolName, go); },
                V{"poolName", "go"});

    b.Class<ScriptScenePool>("SceneObjectPool")
        .ReadOnly("poolName", [](const ScriptScenePool& p) { return p.Pool().poolName(); })
        .ReadOnly("initSize", [](const ScriptScenePool& p) { return p.Pool().initSize(); })
        .ReadOnly("maxSize", [](const ScriptScenePool& p) { return p.Pool().maxSize(); })
        .ReadOnly("availableCount", [](const ScriptScenePool& p) { return static_cast<int>(p.Pool().availableCount()); })
        .Method("NextAvailableObject", [](const ScriptScenePool& p) { return p.Pool().NextAvailableObject(); })
        .Method("ReturnObjectToPool", [](const ScriptScenePool& p, GameObject* go) { p.Pool().ReturnObjectToPool(go); },
                V{"go"})
        .Meta("__eq", [](const ScriptScenePool& a, const ScriptScenePool& c) { return a.Same(c); });
}

}  // namespace

void RegisterUtilBindings() {
    engine::lua::LuaBindings::Add("Util", &BindUtil);
    engine::lua::LuaBindings::Add("UtilManagers", &BindManagers);
}

}  // namespace lumen
