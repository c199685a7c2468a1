// Script bindings of Util (logging, files, time, numbers, scene and UI helpers, tweens), of
// GFBehaviour under GameFramework, and of the sound and pool managers.
#include "host/util/bind_util.h"

#include <memory>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/lua/Lua.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "host/core/UtilLog.h"
#include "host/util/GFBehaviour.h"
#include "host/util/PoolManager.h"
#include "host/util/SoundManager.h"
#include "host/util/UtilFile.h"
#include "host/util/UtilScene.h"
#include "host/util/UtilTween.h"
#include "host/util/UtilUI.h"
#include "host/util/UtilValue.h"

namespace engine::lua {

// A script value for the number conversions: nil, a truth value, a number (whole when it is
// one) or a text.
template <>
struct LuaStack<lumen::AnyValue> {
    // Visits the alternative the variant holds and pushes it with that type's own LuaStack, so a
    // value read by Check goes back to the script as the same kind.
    static void Push(lua_State* L, const lumen::AnyValue& v) {
        std::visit(
            [L](const auto& x) {
                using X = std::decay_t<decltype(x)>;
                // Decided at compile time: for the empty alternative only the nil push is
                // compiled, so no LuaStack for std::monostate has to exist.
                if constexpr (std::is_same_v<X, std::monostate>)
                    lua_pushnil(L);
                else
                    LuaStack<X>::Push(L, x);
            },
            v);
    }
    // Decides by the type the value really has, not by what Lua could convert it to. The text "12"
    // therefore stays a text here and is parsed later by Util::Int, Long or Float, which also
    // report a text that is not a number.
    static lumen::AnyValue Check(lua_State* L, int i) {
        switch (lua_type(L, i)) {
            // The comparison turns Lua's int into a bool; the plain int would not select the
            // variant's truth value.
            case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
            case LUA_TNUMBER: {
                double n = lua_tonumber(L, i);
                // Lua hands the number over as a double, and a whole one is passed on as int64_t:
                // 3.0 becomes 3 and takes the integer path of the conversions, which only checks
                // the range and does not round. The limits lie just inside the 64-bit range, whose
                // ends are near 9.22e18.
                if (n == static_cast<double>(static_cast<int64_t>(n)) && n > -9.2e18 && n < 9.2e18)
                    return static_cast<int64_t>(n);
                // A number with a fraction stays a double, and the conversion rounds it: Int makes
                // 2 of 2.5 and 4 of 3.5, halves going to the even neighbour.
                return n;
            }
            // Taken over as a std::string of its own, so the variant does not depend on Lua
            // keeping the text alive.
            case LUA_TSTRING: return LuaStack<std::string>::Check(L, i);
            case LUA_TNIL:
            // An argument that was not given reads like nil, and the conversions turn both into 0.
            case LUA_TNONE: return std::monostate{};
            // Reached by tables, functions, threads and both kinds of userdata, which have no
            // alternative in the variant.
            default: detail::TypeError(L, i, "a number, text, boolean or nil");
        }
    }
    // Relies on the order of Lua's type constants: none, nil, boolean, light userdata, number and
    // string come first, tables and the rest after them. The upper bound cuts off the later ones
    // and the second test takes out light userdata, which leaves just the types Check accepts. A
    // change to one of the two has to be made in the other as well.
    static bool Is(lua_State* L, int i) { return lua_type(L, i) <= LUA_TSTRING && lua_type(L, i) != LUA_TLIGHTUSERDATA; }
    // Described as Any because one parameter takes several Lua types and no single kind would fit.
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

// What a control reports to a change handler: a number, a truth value, a text or a vector.
template <>
struct LuaStack<lumen::Util::ChangeValue> {
    // Only the way from host to script exists: control values go out to handlers and are not read
    // back, so there is no Check or Is here. A slider's value arrives as a number, a toggle's as a
    // boolean, an input field's as text and a scroll view's as a vector.
    static void Push(lua_State* L, const lumen::Util::ChangeValue& v) {
        // The visitor is compiled for each alternative, so a type added to ChangeValue also needs
        // a LuaStack of its own.
        std::visit([L](const auto& x) { LuaStack<std::decay_t<decltype(x)>>::Push(L, x); }, v);
    }
    static LuaTypeDesc Desc() { return LuaTypeDesc::Of(LuaTypeDesc::Kind::Any); }
};

}  // namespace engine::lua

namespace lumen {

namespace {

// Util is a static class; an instance made by a script carries nothing.
int NewUtil(lua_State* L) {
    // Gives the script object an address to stand for. Being static it stays valid after the call,
    // and every instance made by New shares it; its content is not used.
    static char instance;
    engine::lua::LuaObjects::PushPointer(L, &instance, typeid(UtilClass), &instance, typeid(UtilClass), nullptr);
    // Tells Lua that one value, the object just pushed, is the result.
    return 1;
}

}  // namespace

// Registers the static helpers of Util first and then GFBehaviour with its placement properties.
// For GFBehaviour, `Get` has one form for an object and one for a component, both answering null
// for null; lossyScale and parent are bound without a setter, so scripts can only read them.
void BindUtil(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::GameObject;
    using engine::Transform;
    using engine::Vector3;
    using engine::lua::LuaTypeDesc;
    using Callback = Util::TweenCallback;

    // One long chain in which Doc describes the entry before it. A function with several overloads
    // needs a static_cast, since its bare name does not say which one is meant. A function with a
    // default argument is bound through lambdas, one with and one without the callback, because a
    // function pointer does not carry defaults. Where a handler gets a ChangeValue, Callback
    // declares that parameter as a LuaRef, as its type depends on the control. The names in V
    // follow the order of the parameters, so both have to change together.
    b.Class<UtilClass>("Util")
        .Doc("Static helpers: logging, files, numbers, scene objects, UI widgets and one-call tweens.")
        .Raw("New", &NewUtil, true, {}, LuaTypeDesc::ClassOf(typeid(UtilClass)))
        .Doc("Makes a Util instance; it carries nothing, every member is static.")
        .Static("Int", &Util::Int, V{"o"})
        .Doc("A number, numeric text or boolean as a whole number (halves to even); nil gives 0.")
        .Static("Float", &Util::Float, V{"o"})
        .Doc("A number, numeric text or boolean as a number rounded to two decimals; nil gives 0.")
        .Static("Long", &Util::Long, V{"o"})
        .Doc("Like Int, as a 64-bit whole number.")
        .Static("RandomInt", &Util::RandomInt, V{"min", "max"})
        .Doc("A random whole number with min <= result < max; min when the two are equal.")
        .Static("Random", &Util::Random, V{"min", "max"})
        .Doc("A random number with min <= result <= max.")
        .Static("Uid", &Util::Uid, V{"uid"})
        .Doc("The part of the text behind its last \"_\"; the whole text when it has none.")
        .Static("GetTime", static_cast<int64_t (*)()>(&Util::GetTime))
        .Doc("Milliseconds since 1970-01-01 00:00:00 UTC.")
        .Static("AddAudioListener", &Util::AddAudioListener, V{"_go"})
        .Doc("Adds an audio listener component to the object and returns it.")
        .Static("AddAudioSource", &Util::AddAudioSource, V{"_go"})
        .Doc("Adds an audio source component to the object and returns it.")
        .Static("Child", static_cast<GameObject* (*)(GameObject*, const std::string&)>(&Util::Child), V{"go", "subnode"})
        .Doc("The object at the child path (\"a/b\") below the object or transform; nil when none.")
        .Static("Child", static_cast<GameObject* (*)(Transform*, const std::string&)>(&Util::Child), V{"go", "subnode"})
        .Static("Peer", static_cast<GameObject* (*)(GameObject*, const std::string&)>(&Util::Peer), V{"go", "subnode"})
        .Doc("The object at the child path below the object's parent; nil at the top of the scene.")
        .Static("Peer", static_cast<GameObject* (*)(Transform*, const std::string&)>(&Util::Peer), V{"go", "subnode"})
        .Static("AddChild", static_cast<GameObject* (*)(Transform*, const engine::Template*)>(&Util::AddChild),
                V{"parent", "prefab"})
        .Doc("Copies the template or object under the parent, keeping its own local position and scale.")
        .Static("AddChild", static_cast<GameObject* (*)(Transform*, GameObject*)>(&Util::AddChild), V{"parent", "prefab"})
        .Static("md5", &Util::md5, V{"source"})
        .Doc("MD5 digest of the text's UTF-8 bytes, as 32 lower-case hex digits.")
        .Static("md5file", &Util::md5file, V{"file"})
        .Doc("MD5 digest of the file's bytes as 32 lower-case hex digits; errors when it cannot read.")
        .Static("filesize", &Util::filesize, V{"file"})
        .Doc("Size of the file in bytes; errors when the file is missing.")
        .Static("ClearChild", &Util::ClearChild, V{"go"})
        .Doc("Destroys every child of the transform, last to first, at the end of the frame.")
        .Static("GetFileText", &Util::GetFileText, V{"path"})
        .Doc(
            "The whole file as text; errors when it is missing, unreadable or larger than the memory limit leaves room for.")
        .Static("Log", &Util::Log, V{"str"})
        .Doc("Writes the text to the log at information level, after the date and time.")
        .Static("LogWarning", &Util::LogWarning, V{"str"})
        .Doc("Writes the text to the log at warning level, unchanged.")
        .Static("LogError", &Util::LogError, V{"str"})
        .Doc("Writes the text to the log at error level, unchanged.")
        .Static("LogFile", &Util::LogFile, V{"str"})
        .Doc("Appends the text as one line to \"log.txt\" in the data folder; starts anew past 2 MiB.")
        .Static("CreateFolder", &Util::CreateFolder, V{"path"})
        .Doc("Creates the folder and any missing parents; nothing when it exists.")
        .Static("FastShake", &Util::FastShake, V{"_go", "_time"})
        .Doc("Shakes the object's rotation for the given seconds, 20 degrees on each axis.")
        .Static("GetChild", &Util::GetChild, V{"_go", "_subnode"})
        .Doc("The object at the child path below the object; nil when none (same as Child).")
        .Static("DestroyAllChild", &Util::DestroyAllChild, V{"_obj"})
        .Doc("Destroys every child of the object, first to last, at the end of the frame.")
        .Static("SetParent", &Util::SetParent, V{"_child", "_father"})
        .Doc("Puts the child under the father and resets its local placement; nil father detaches.")
        .Static("Range", &Util::Range, V{"_min", "_max"})
        .Doc("A random whole number with min <= result < max, like RandomInt.")
        .Static("Distance", &Util::Distance, V{"_start", "_end"})
        .Doc("Straight-line distance between two points.")
        .Static("SetUIParent", &Util::SetUIParent, V{"_child", "_father"})
        .Doc("Puts the child's UI rectangle under the father with local scale 1 and position 0.")
        .Static("SetPosition", &Util::SetPosition, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the object's world position.")
        .Static("SetLocalPosition", &Util::SetLocalPosition, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the object's position relative to its parent.")
        .Static("SetEulerAngles", &Util::SetEulerAngles, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the object's world rotation as angles in degrees about x, y and z.")
        .Static("SetLocalEulerAngles", &Util::SetLocalEulerAngles, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the object's rotation relative to its parent, in degrees.")
        .Static("SetLocalScale", &Util::SetLocalScale, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the object's scale relative to its parent.")
        .Static("SetUIAnchoredPosition3D", &Util::SetUIAnchoredPosition3D, V{"_child", "_x", "_y", "_z"})
        .Doc("Sets the anchored position (x, y, z) of the object's UI rectangle.")
        .Static("SetUIAnchorPos", &Util::SetUIAnchorPos, V{"_child", "_x", "_y"})
        .Doc("Sets the anchored position (x, y) of the object's UI rectangle.")
        .Static("SetUIPivot", &Util::SetUIPivot, V{"_child", "_x", "_y"})
        .Doc("Sets the pivot of the object's UI rectangle, each value clamped to 0..1.")
        .Static("SetUIAnchorMax", &Util::SetUIAnchorMax, V{"_child", "_x", "_y"})
        .Doc("Sets the upper-right anchor of the object's UI rectangle, clamped to 0..1.")
        .Static("SetUIAnchorMin", &Util::SetUIAnchorMin, V{"_child", "_x", "_y"})
        .Doc("Sets the lower-left anchor of the object's UI rectangle, clamped to 0..1.")
        .Static("SetUISize", &Util::SetUISize, V{"_child", "_x", "_y"})
        .Doc("Sets the size of the object's UI rectangle relative to its anchors.")
        .Static("SetColor", &Util::SetColor, V{"_child", "_r", "_g", "_b", "_a"})
        .Doc("Sets the colour of the object's graphic; channels above 1 are read as 0..255.")
        .Static("SetUIProgress", &Util::SetUIProgress, V{"_child", "_current", "_width"})
        .Doc("Shows a progress of 0..1 on the image: its fill amount, or its width times the value.")
        .Static("PadLeft", &Util::PadLeft, V{"_s", "_pa", "_le"})
        .Doc("Pads the text on the left with the first character of the pad text; never cuts; errors past the memory limit.")
        .Static("PadRight", &Util::PadRight, V{"_s", "_pa", "_le"})
        .Doc(
            "Pads the text on the right with the first character of the pad text; never cuts; errors past the memory limit.")
        .Static(
            "ChangeAlpha", [](GameObject* go, float a, float t) { Util::ChangeAlpha(go, a, t); }, V{"_go", "_a", "_time"})
        .Doc("Fades the object's canvas group to the opacity over the seconds, then calls the callback.")
        .Static(
            "ChangeAlpha",
            [](GameObject* go, float a, float t, Callback end) { Util::ChangeAlpha(go, a, t, std::move(end)); },
            V{"_go", "_a", "_time", "_end"})
        .Static("Instance", &Util::Instance, V{"_obj"})
        .Doc("A copy of the object at the top of the scene; nil when the object is nil.")
        .Static("MoveToNumber", &Util::MoveToNumber, V{"_get", "_set", "_end", "_time"})
        .Doc("Counts a whole number to the end value over the seconds, through the getter and setter.")
        .Static(
            "MoveTo", [](GameObject* go, float x, float y, float z, float t) { return Util::MoveTo(go, x, y, z, t); },
            V{"_go", "_x", "_y", "_z", "_time"})
        .Doc("Moves the local position linearly over the seconds, then calls the callback; answers the tween.")
        .Static(
            "MoveTo",
            [](GameObject* go, float x, float y, float z, float t, Callback end) {
                // The callback came in by value and is not needed here again, so it is moved on to
                // the tween and not copied. The tween is returned to the script, as in the form
                // without a callback.
                return Util::MoveTo(go, x, y, z, t, std::move(end));
            },
            V{"_go", "_x", "_y", "_z", "_time", "_end"})
        .Static("MoveToBySpeed", &Util::MoveToBySpeed, V{"_go", "_target", "_speed"})
        .Doc("Moves the object to where the target is now at the speed; answers the seconds it takes.")
        .Static("SortingOrderTo", &Util::SortingOrderTo, V{"_go", "_x", "_time"})
        .Doc("Turns on the canvas's sorting override and tweens its sorting order over the seconds.")
        .Static("AlphaTo", &Util::AlphaTo, V{"_go", "_x", "_time"})
        .Doc("Fades the alpha of the object's graphic over the seconds, keeping its red, green and blue.")
        .Static("MoveToWorld", &Util::MoveToWorld, V{"_go", "_x", "_y", "_z", "_time", "_e"})
        .Doc("Moves the object's world position over the seconds with the given easing.")
        .Static("Angle", &Util::Angle, V{"_base", "_start", "_end"})
        .Doc("Degrees (0..180) between the base direction and the direction from start to end.")
        .Static(
            "ScaleTo", [](GameObject* go, float x, float y, float z, float t) { Util::ScaleTo(go, x, y, z, t); },
            V{"_go", "_x", "_y", "_z", "_time"})
        .Doc("Scales the object's local scale over the seconds, linear, then calls the callback.")
        .Static(
            "ScaleTo",
            [](GameObject* go, float x, float y, float z, float t, Callback end) {
                // Moves the callback on as MoveTo does, but Util::ScaleTo answers nothing, so the
                // script gets no tween to hold.
                Util::ScaleTo(go, x, y, z, t, std::move(end));
            },
            V{"_go", "_x", "_y", "_z", "_time", "_end"})
        .Static("RotateTo", &Util::RotateTo, V{"_go", "_x", "_y", "_z", "_time"})
        .Doc("Turns the object's local angles to the given degrees over the seconds, no shortest way.")
        .Static("SetText", &Util::SetText, V{"_go", "_s"})
        .Doc("Sets the text of the object's text label.")
        .Static("SetCanvasSortingOrder", &Util::SetCanvasSortingOrder, V{"_go", "_order"})
        .Doc("Turns on the sorting override of the object's canvas and sets its sorting order.")
        .Static("DestroyDelay", &Util::DestroyDelay, V{"_obj", "_time"})
        .Doc("Destroys the object after the given seconds.")
        .Static("FindSceneObject", &Util::FindSceneObject, V{"_name"})
        .Doc("An active object of the whole scene by name or path; nil when none.")
        .Static("AddChangeEvent", static_cast<void (*)(GameObject*, int, Util::ChangeHandler)>(&Util::AddChangeEvent),
                V{"go", "id", "func"})
        .Callback<void(engine::Component*, int, engine::lua::LuaRef)>({"control", "id", "value"})
        .Doc("Calls func(control, id, value) when the object's slider, toggle, input or scroll changes.")
        .Static("AddChangeEvent", static_cast<void (*)(engine::Component*, int, Util::ChangeHandler)>(&Util::AddChangeEvent),
                V{"go", "id", "func"})
        .Callback<void(engine::Component*, int, engine::lua::LuaRef)>({"control", "id", "value"})
        .Static("AddEditEndEvent", &Util::AddEditEndEvent, V{"go", "func"})
        .Callback<void(engine::ui::InputField*, const std::string&)>({"field", "text"})
        .Doc("Calls func(field, text) when editing the object's input field ends.")
        .StaticReadOnly("NetAvailable", &Util::NetAvailable)
        .Doc("True when the network is reachable by any route.")
        .StaticReadOnly("IsWifi", &Util::IsWifi)
        .Doc("True only when the network is reachable through a local network (Wi-Fi or cable).");

    using GameFramework::GFBehaviour;
    // Get hands out the first GFBehaviour of an object as one, whatever its concrete class: a
    // play component the scripts have no class for still shows its placement properties.
    b.Class<GFBehaviour>("GameFramework.GFBehaviour")
        .Static(
            "Get", [](GameObject* go) { return go ? go->GetComponent<GFBehaviour>() : nullptr; }, V{"go"})
        .Doc("The first GFBehaviour on the object, or on the component's object; nil when none.")
        .Static(
            "Get", [](engine::Component* c) { return c ? c->GetComponent<GFBehaviour>() : nullptr; }, V{"com"})
        .Property("eulerAngles", &GFBehaviour::eulerAngles, &GFBehaviour::SetEulerAngles)
        .Doc("World rotation of the component's object, as angles in degrees.")
        .Property("localEulerAngles", &GFBehaviour::localEulerAngles, &GFBehaviour::SetLocalEulerAngles)
        .Doc("Rotation of the component's object relative to its parent, in degrees.")
        .Property("localPosition", &GFBehaviour::localPosition, &GFBehaviour::SetLocalPosition)
        .Doc("Position of the component's object relative to its parent.")
        .Property("localRotation", &GFBehaviour::localRotation, &GFBehaviour::SetLocalRotation)
        .Doc("Rotation of the component's object relative to its parent, as a quaternion.")
        .Property("localScale", &GFBehaviour::localScale, &GFBehaviour::SetLocalScale)
        .Doc("Scale of the component's object relative to its parent.")
        .Property("position", &GFBehaviour::position, &GFBehaviour::SetPosition)
        .Doc("World position of the component's object.")
        .Property("rotation", &GFBehaviour::rotation, &GFBehaviour::SetRotation)
        .Doc("World rotation of the component's object, as a quaternion.")
        .ReadOnly("lossyScale", &GFBehaviour::lossyScale)
        .Doc("Approximate world scale of the component's object.")
        .ReadOnly("parent", &GFBehaviour::parent)
        .Doc("The parent transform of the component's object; nil at the top of the scene.");
}

namespace {

// A scene-object pool as a script holds it. The manager owns its pools and frees one when a
// second CreatePool takes its name, so the script keeps the manager and the name and finds the
// pool again at each use; a pool that is no longer the one stored there is refused, never read.
class ScriptScenePool {
public:
    // Reads the name from the pool at once, so `pool` must not be null; Wrap sees to that. The
    // pool is certain to exist at this moment, which later uses have to establish again through
    // Pool().
    ScriptScenePool(PoolManager* manager, SceneObjectPool* pool) : mManager(manager), mName(pool->poolName()), mPool(pool) {}

    // Turns a missing pool into an empty pointer, so that a script can test for nil and does not
    // get a handle that fails at its first use. Each call makes a new handle, even for a pool the
    // script already holds, which is why the handles need their own equality.
    static std::shared_ptr<ScriptScenePool> Wrap(PoolManager& manager, SceneObjectPool* pool) {
        return pool ? std::make_shared<ScriptScenePool>(&manager, pool) : nullptr;
    }

    // The way from a handle to its pool. It checks in a fixed order: first that the manager is
    // still there, then that the manager still stores this pool under the name, and only then does
    // it follow the pointer. The reference is meant for the current call; keeping it longer would
    // skip these checks, and a later CreatePool of the same name frees the pool behind it.
    SceneObjectPool& Pool() const {
        PoolManager* manager = mManager.Get();
        // Has to come before the lookup, which goes through the manager. A handle does not keep
        // its manager alive, so a script can still hold one after the manager has gone.
        if (!manager) throw std::runtime_error("the pool \"" + mName + "\" belongs to a destroyed PoolManager");
        // Compares the two pointers without following mPool, which may point to a freed pool at
        // this stage. A name the manager no longer knows ends here too, because mPool is not null.
        if (manager->GetPool(mName) != mPool)
            throw std::runtime_error("the pool \"" + mName + "\" was replaced by a later CreatePool of that name");
        return *mPool;
    }
    // Compares pointers only and does not go through Pool(), so comparing a handle whose pool was
    // replaced answers true or false and does not throw. Two handles from separate GetPool calls
    // for one pool are equal.
    bool Same(const ScriptScenePool& other) const { return mManager.Get() == other.mManager.Get() && mPool == other.mPool; }

private:
    // A weak reference: it reads as null once the manager is destroyed.
    engine::Ref<PoolManager> mManager;
    // A copy of its own, so the lookup and the error messages still have the name when the pool
    // itself has been freed.
    std::string mName;
    SceneObjectPool* mPool;  // only read after Pool() found it still stored
};

}  // namespace

// Registers the sound manager, the pool manager and the handle that scripts hold for a pool. A
// SceneObjectPool pointer is not passed to a script directly: CreatePool and GetPool both wrap
// theirs in a ScriptScenePool.
void BindManagers(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::GameObject;

    // The methods are bound straight from the class, as none needs an overload chosen or its
    // result wrapped. The names in V again have to match the parameters in number and order.
    b.Class<SoundManager>("SoundManager")
        .Doc("Plays the background music and sound effects; knows the player's two sound switches.")
        .Base<Manager>()
        .Method("LoadAudioClip", &SoundManager::LoadAudioClip, V{"path"})
        .Doc("The built-in audio clip at the resource path, cached after the first load; nil if none.")
        .Method("CanPlayBackSound", &SoundManager::CanPlayBackSound)
        .Doc("True when the music switch (\"Lumen_BackSound\") is 1 or was never written.")
        .Method("PlayBacksound", &SoundManager::PlayBacksound, V{"name", "canPlay"})
        .Doc("Starts the looping music by resource path, keeps it if playing; false stops it.")
        .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
        .Doc("True when the effect switch (\"Lumen_SoundEffect\") is 1 or was never written.")
        .Method("Play", &SoundManager::Play, V{"clip", "position"})
        .Doc("Plays the clip once at the world position, when sound effects are switched on.");

    // The typed pools are generic in a C++ type and stay on the host's side.
    b.Class<PoolManager>("PoolManager")
        .Doc("Keeps named pools of inactive copies of a template for reuse.")
        .Base<Manager>()
        .ReadOnly("PoolRootObject", [](PoolManager& m) { return m.PoolRootObject(); })
        .Doc("The transform that holds every pooled object, made on first read.")
        .Method(
            "CreatePool",
            [](PoolManager& m, const std::string& poolName, int initSize, int maxSize, engine::Object* templateObject) {
                // Wraps the new pool, or answers nil if the manager made none. If the name was
                // already taken, the manager frees the earlier pool, and handles a script still
                // holds for it are then refused by Pool(). The script has to go on with the handle
                // returned here.
                return ScriptScenePool::Wrap(m, m.CreatePool(poolName, initSize, maxSize, templateObject));
            },
            V{"poolName", "initSize", "maxSize", "template"})
        .Doc("Makes a pool of initSize (at most 4096) inactive copies of the template, replacing one of that name.")
        .Method(
            "GetPool",
            [](PoolManager& m, const std::string& poolName) { return ScriptScenePool::Wrap(m, m.GetPool(poolName)); },
            V{"poolName"})
        .Doc("The pool stored under the name; nil when none.")
        .Method(
            "Get", [](PoolManager& m, const std::string& poolName) { return m.Get(poolName); }, V{"poolName"})
        .Doc("Activates and answers the pool's most recently stored object; nil when empty or unknown.")
        .Method(
            "Release", [](PoolManager& m, const std::string& poolName, GameObject* go) { m.Release(poolName, go); },
            V{"poolName", "go"})
        .Doc("Deactivates the object and stores it back in the named pool.");

    // Scripts see the handle under the name SceneObjectPool. Each property and method goes through
    // Pool(), so the checks run again at every use, and even poolName raises an error once the
    // pool was replaced; only the equality does without them. A member added here should also
    // start from p.Pool() and not from a stored pointer. The methods work on the same pool as Get
    // and Release of the manager, so objects taken one way can be returned the other.
    b.Class<ScriptScenePool>("SceneObjectPool")
        .Doc("A named pool of inactive copies of a template; errors once its name is reused.")
        .ReadOnly("poolName", [](const ScriptScenePool& p) { return p.Pool().poolName(); })
        .Doc("The name the pool is stored under.")
        .ReadOnly("initSize", [](const ScriptScenePool& p) { return p.Pool().initSize(); })
        .Doc("How many copies the pool made when it was created.")
        .ReadOnly("maxSize", [](const ScriptScenePool& p) { return p.Pool().maxSize(); })
        .Doc("The maximum size given at creation; stored only, the pool never grows by itself.")
        .ReadOnly("availableCount", [](const ScriptScenePool& p) { return static_cast<int>(p.Pool().availableCount()); })
        .Doc("How many inactive objects the pool holds now.")
        .Method("NextAvailableObject", [](const ScriptScenePool& p) { return p.Pool().NextAvailableObject(); })
        .Doc("Activates and answers the most recently stored object; nil when empty.")
        .Method(
            "ReturnObjectToPool", [](const ScriptScenePool& p, GameObject* go) { p.Pool().ReturnObjectToPool(go); }, V{"go"})
        .Doc("Deactivates the object and stores it in the pool under the pool root.")
        .Meta("__eq", [](const ScriptScenePool& a, const ScriptScenePool& c) { return a.Same(c); })
        .Doc("True when both handles name the same pool of the same manager.");
}

}  // namespace lumen
