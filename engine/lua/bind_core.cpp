// Script bindings of the engine core under the module Engine.
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/NetworkReachability.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"
#include "engine/lua/LuaUIValues.h"

namespace engine::lua {

namespace {

// Component lookups by a script's type argument. They need the state (for the class of each
// component), so they read the stack themselves.
int GetComponentOf(lua_State* L, GameObject* go, int typeIndex) {
    // typeIndex is the stack slot of the type argument. The caller has already resolved slot 1 to
    // a game object, so this helper never looks at it.
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, typeIndex);
    // FindOn gives null when the object has no matching component, and that null is pushed as the
    // result, so a failed lookup is not an error.
    LuaStack<Component*>::Push(L, type.FindOn(L, go));
    return 1;
}

// Turns the receiver at slot 1 into a game object, whether the script called the method on a game
// object or on one of its components. This is what lets the same C functions be registered for
// both classes.
GameObject* SelfObject(lua_State* L) {
    // Is settles which kind of object this is before Check reads it. If the game object read is
    // null, control falls through to the component path, which reports the error.
    if (auto* go = LuaStack<GameObject*>::Is(L, 1) ? LuaStack<GameObject*>::Check(L, 1) : nullptr) return go;
    Component* c = LuaStack<Component*>::Check(L, 1);
    // luaL_argerror does not return, so c is known to be non-null at the next line.
    if (!c) luaL_argerror(L, 1, "an object is needed here, not nil");
    return c->gameObject();
}

int GetComponent(lua_State* L) { return GetComponentOf(L, SelfObject(L), 2); }

// Searches the object itself first and then each parent up to the root, and the nearest match
// wins. With C under B under A, a call on C tries C, B and A in that order.
int GetComponentInParent(lua_State* L) {
    GameObject* go = SelfObject(L);
    // The type is read once, before the walk, so a bad argument is reported even if no object
    // would have matched.
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    for (GameObject* g = go; g; g = g->ParentObject())
        if (Component* c = type.FindOn(L, g)) {
            LuaStack<Component*>::Push(L, c);
            return 1;
        }
    // Reached when ParentObject ran out without a match. One value is pushed here too, which keeps
    // the result count at 1 on both paths.
    lua_pushnil(L);
    return 1;
}

// Shared by the two child lookups. The C++ template needs its type at compile time, while the
// script's type is known only during the call, so this asks for plain Component and filters the
// result with Matches.
std::vector<Component*> ComponentsInChildren(lua_State* L, GameObject* go, const LuaTypeArg& type, bool includeInactive) {
    std::vector<Component*> out;
    // Matches are added in the order the C++ search gives them; GetComponentInChildren relies on
    // that order when it takes the first.
    for (Component* c : go->GetComponentsInChildren<Component>(includeInactive))
        if (type.Matches(L, c)) out.push_back(c);
    return out;
}

// Looks only at the components held by this one object, not at its children or parents. With no
// match it pushes an empty vector, where the single lookups push null or nil.
int GetComponents(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    std::vector<Component*> out;
    // The vector holds borrowed pointers: ownership stays with the smart pointers in components().
    for (const auto& c : go->components())
        if (type.Matches(L, c.get())) out.push_back(c.get());
    LuaStack<std::vector<Component*>>::Push(L, out);
    return 1;
}

// Collects all matches below the object and then keeps the first, so it costs as much as
// GetComponentsInChildren even when the match is found early.
int GetComponentInChildren(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    // lua_toboolean gives 0 for a missing argument, so inactive objects are left out unless asked
    // for. It follows Lua's idea of truth: only false and nil count as false, so passing 0
    // includes inactive objects.
    auto all = ComponentsInChildren(L, go, type, lua_toboolean(L, 3) != 0);
    // front() on an empty vector is undefined, hence the test; no match becomes a null component.
    LuaStack<Component*>::Push(L, all.empty() ? nullptr : all.front());
    return 1;
}

// Same search as GetComponentInChildren, with the whole list handed back. The optional flag in
// slot 3 is read the same way, a missing one meaning false.
int GetComponentsInChildren(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    LuaStack<std::vector<Component*>>::Push(L, ComponentsInChildren(L, go, type, lua_toboolean(L, 3) != 0));
    return 1;
}

// Builds a component from its registered type and attaches it to the receiver. Unlike the lookups,
// which match through LuaTypeArg, this goes by the type's name in TypeRegistry, since it needs the
// create function stored there.
int AddComponent(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    const TypeInfo* info = TypeRegistry::Find(type.name);
    // The null test must come first because the other two read through info. Refused are a name
    // the registry does not know, a type with no create function (it cannot be built by name), and
    // a transform type.
    if (!info || !info->create || info->isTransform)
        return luaL_error(L, "AddComponent: '%s' is not a component type that can be added", type.name.c_str());
    // A component that fails to build or attach raises its error through the binding layer's guard.
    LuaStack<Component*>::Push(L, go->AttachComponent(info->create()));
    return 1;
}

// The component lookups scripts call on an object and, the same way, on any of its components.
template <class T>
LuaClass<T>& BindComponentLookups(LuaClass<T>& c) {
    using V = std::vector<std::string>;
    // The descriptors are built once here, so the game object and component versions of the
    // lookups cannot drift apart. The type argument is described relative to Component, and the
    // result as the type that argument chose.
    const LuaTypeDesc typeArg = LuaTypeArg::Arg(typeid(Component));
    const LuaTypeDesc component = LuaTypeArg::Chosen(typeid(Component));
    const LuaTypeDesc components = LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Array, component);
    // The same function pointers serve both T = GameObject and T = Component, because each of them
    // starts with SelfObject. The chain's reference is returned so that a caller can go on adding
    // members, as GameObject does with AddComponent.
    return c.Raw("GetComponent", &GetComponent, false, {typeArg}, component, V{"type"})
        .Raw("GetComponentInParent", &GetComponentInParent, false, {typeArg}, component, V{"type"})
        .Raw("GetComponentInChildren", &GetComponentInChildren, false, {typeArg}, component, V{"type"})
        .Raw("GetComponents", &GetComponents, false, {typeArg}, components, V{"type"})
        .Raw("GetComponentsInChildren", &GetComponentsInChildren, false,
             {typeArg, LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaTypeDesc::Of(LuaTypeDesc::Kind::Boolean))},
             components, V{"type", "includeInactive"});
}

// Packs the two-part id into one double, the number form handed to scripts, so that ids can be
// compared or used as table keys.
double IdNumber(const Object& o) {
    // Unique among live objects and stable while the object lives.
    ObjectId id = o.GetInstanceID();
    // 4294967296 is 2^32, so the generation sits above a 32-bit index. Index 5 with generation 2
    // gives 5 + 2 * 4294967296 = 8589934597. Two ids with the same index but different generations
    // therefore differ. A double is exact for whole numbers up to 2^53, which leaves 21 bits for
    // the generation.
    return static_cast<double>(id.index) + static_cast<double>(id.generation) * 4294967296.0;
}

}  // namespace

// Holds the base classes that the asset, audio, physics and UI bindings name, so it has to run
// before them. The same order is kept inside: Object first, then Component, then Behaviour and
// Transform.
void BindCore(LuaBinder& b) {
    using V = std::vector<std::string>;

    // Instantiate has five forms under one name. With one or two arguments, the count alone does
    // not settle the choice: a GameObject and a Template form both exist, and only the type of the
    // original tells them apart. The three-argument form exists for GameObject only.
    b.Class<Object>("Engine.Object")
        .Property("name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", [](const Object& o) { return IdNumber(o); })
        .Static("Destroy", [](Object* o) { Destroy(o); }, V{"obj"})
        .Static("DestroyImmediate", [](Object* o) { DestroyImmediate(o); }, V{"obj"})
        .Static("DontDestroyOnLoad", [](GameObject* go) { DontDestroyOnLoad(go); }, V{"target"})
        .Static("Instantiate", [](GameObject* o) { return Instantiate(o); }, V{"original"})
        .Static("Instantiate", [](GameObject* o, Transform* parent) { return Instantiate(o, parent); }, V{"original", "parent"})
        .Static("Instantiate", [](GameObject* o, Transform* parent, bool stays) { return Instantiate(o, parent, stays); },
                V{"original", "parent", "worldPositionStays"})
        .Static("Instantiate", [](Template* t) { return Instantiate(t); }, V{"original"})
        .Static("Instantiate", [](Template* t, Transform* parent) { return Instantiate(t, parent); }, V{"original", "parent"});

    // Kept in a named variable because BindComponentLookups takes a non-const reference, which a
    // temporary could not bind to. Component below does the same.
    auto gameObject = b.Class<GameObject>("Engine.GameObject");
    gameObject.Base<Object>()
        .Static("New", [] { return GameObject::Create(); })
        .Static("New", [](const std::string& name) { return GameObject::Create(name); }, V{"name"})
        .Static("Find", &GameObject::Find, V{"name"})
        .ReadOnly("transform", &GameObject::transform)
        .ReadOnly("gameObject", [](GameObject& go) { return &go; })
        .ReadOnly("activeSelf", &GameObject::activeSelf)
        .ReadOnly("activeInHierarchy", &GameObject::activeInHierarchy)
        .Method("SetActive", &GameObject::SetActive, V{"value"});
    // AddComponent is chained on here and not placed in the shared helper, so it is registered for
    // game objects but not for components.
    BindComponentLookups(gameObject)
        .Raw("AddComponent", &AddComponent, false, {LuaTypeArg::Arg(typeid(Component), true)},
             LuaTypeArg::Chosen(typeid(Component)), V{"type"});

    auto component = b.Class<Component>("Engine.Component");
    component.Base<Object>()
        .ReadOnly("gameObject", &Component::gameObject)
        .ReadOnly("transform", &Component::transform);
    // Classes derived from Component reach these lookups through their base, so Transform,
    // Behaviour and their subclasses do not register them again.
    BindComponentLookups(component);

    // isActiveAndEnabled has no setter; a script changes enabled here, or the object's active
    // state through GameObject's SetActive.
    b.Class<Behaviour>("Engine.Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
        .ReadOnly("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);

    // Assigning parent and calling SetParent with one argument both pass true for
    // worldPositionStays. A script that wants the other behaviour has to call SetParent(p, false),
    // since an assignment has no room for the flag.
    b.Class<Transform>("Engine.Transform")
        .Base<Component>()
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
        .ReadOnly("lossyScale", &Transform::lossyScale)
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p, true); })
        .ReadOnly("root", [](Transform& t) { return t.root(); })
        .ReadOnly("childCount", &Transform::childCount)
        .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p, true); }, V{"parent"})
        .Method("SetParent", &Transform::SetParent, V{"parent", "worldPositionStays"})
        .Method("GetChild", &Transform::GetChild, V{"index"})
        .Method("Find", &Transform::Find, V{"path"})
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex, V{"index"})
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("IsChildOf", &Transform::IsChildOf, V{"parent"})
        .Method("TransformPoint", &Transform::TransformPoint, V{"position"})
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint, V{"position"})
        .Method("TransformDirection", &Transform::TransformDirection, V{"direction"})
        .Method("Translate", &Transform::Translate, V{"translation"})
        .Method("Rotate", &Transform::Rotate, V{"eulers"});

    // The lambdas return by value, so the binder is given a copy of the text or bytes and not a
    // reference into the asset.
    b.Class<TextAsset>("Engine.TextAsset")
        .Base<Object>()
        .ReadOnly("text", [](const TextAsset& t) { return t.text(); })
        .ReadOnly("bytes", [](const TextAsset& t) { return t.bytes(); });

    // Adds no members of its own. It is bound so that scripts can hold a template and pass it to
    // the Template forms of Object.Instantiate.
    b.Class<Template>("Engine.Template").Base<Object>();

    // Its members belong to the class, so no instance is needed: scripts read
    // Engine.Time.deltaTime. Of these, only fixedDeltaTime and timeScale can be assigned.
    b.Class<Time>("Engine.Time")
        .StaticReadOnly("deltaTime", &Time::deltaTime)
        .StaticReadOnly("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticReadOnly("time", &Time::time)
        .StaticReadOnly("unscaledTime", &Time::unscaledTime)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
        .StaticReadOnly("frameCount", &Time::frameCount)
        .StaticReadOnly("realtimeSinceStartup", &Time::realtimeSinceStartup);

    // Each getter is bound with and without a default value. The short form is a lambda that
    // leaves the fallback to C++, because a function pointer does not carry default arguments. The
    // setters need no such pair and are bound directly.
    b.Class<PlayerPrefs>("Engine.PlayerPrefs")
        .Static("GetInt", [](const std::string& k) { return PlayerPrefs::GetInt(k); }, V{"key"})
        .Static("GetInt", [](const std::string& k, int d) { return PlayerPrefs::GetInt(k, d); }, V{"key", "defaultValue"})
        .Static("GetFloat", [](const std::string& k) { return PlayerPrefs::GetFloat(k); }, V{"key"})
        .Static("GetFloat", [](const std::string& k, float d) { return PlayerPrefs::GetFloat(k, d); }, V{"key", "defaultValue"})
        .Static("GetString", [](const std::string& k) { return PlayerPrefs::GetString(k); }, V{"key"})
        .Static("GetString", [](const std::string& k, const std::string& d) { return PlayerPrefs::GetString(k, d); },
                V{"key", "defaultValue"})
        .Static("SetInt", &PlayerPrefs::SetInt, V{"key", "value"})
        .Static("SetFloat", &PlayerPrefs::SetFloat, V{"key", "value"})
        .Static("SetString", &PlayerPrefs::SetString, V{"key", "value"})
        .Static("HasKey", &PlayerPrefs::HasKey, V{"key"})
        .Static("DeleteKey", &PlayerPrefs::DeleteKey, V{"key"})
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Static("Save", &PlayerPrefs::Save);

    // Only the lookup by path is offered; unlike AssetBundle's LoadAsset, it takes no type
    // argument.
    b.Class<Resources>("Engine.Resources")
        .Static("Load", [](const std::string& path) { return Resources::Load(path); }, V{"path"});

    b.Enum<NetworkReachability>("Engine.NetworkReachability",
                                {{"NotReachable", NetworkReachability::NotReachable},
                                 {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
                                 {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});

    // internetReachability is read from Network, not from Application; only its script name lives
    // here. The path and product name getters go through lambdas that return by value. Quit has a
    // form without an exit code, which leaves the code to C++.
    b.Class<Application>("Engine.Application")
        .StaticReadOnly("persistentDataPath", [] { return Application::persistentDataPath(); })
        .StaticReadOnly("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
        .StaticReadOnly("dataPath", [] { return Application::dataPath(); })
        .StaticReadOnly("productName", [] { return Application::productName(); })
        .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::SetTargetFrameRate)
        .StaticProperty("sleepTimeout", &Application::sleepTimeout, &Application::SetSleepTimeout)
        .StaticReadOnly("isQuitting", &Application::isQuitting)
        .StaticReadOnly("internetReachability", &Network::reachability)
        .Static("Quit", [] { Application::Quit(); })
        .Static("Quit", [](int code) { Application::Quit(code); }, V{"exitCode"});

    b.Class<Screen>("Engine.Screen")
        .StaticReadOnly("width", &Screen::width)
        .StaticReadOnly("height", &Screen::height);

    // Scenes are loaded by index; activeSceneIndex and sceneCountInBuildSettings are the matching
    // values a script can read to work out the next one.
    b.Class<SceneManager>("Engine.SceneManager")
        .Static("LoadScene", &SceneManager::LoadScene, V{"index"})
        .StaticReadOnly("sceneCountInBuildSettings", &SceneManager::sceneCountInBuildSettings)
        .StaticReadOnly("activeSceneIndex", &SceneManager::activeSceneIndex);

    b.Class<Random>("Engine.Random")
        // Whole-number bounds pick a whole number (max excluded), others a real one (both included).
        .Static("Range",
                [](double lo, double hi) -> double {
                    // Both bounds arrive as doubles, so 1 and 1.0 look the same and the test goes
                    // by value. Range(1, 4) takes this branch and gives 1, 2 or 3. Range(0, 1)
                    // also does, and with the max excluded it can give only 0.
                    if (lo == std::floor(lo) && hi == std::floor(hi))
                        return Random::Range(static_cast<int>(lo), static_cast<int>(hi));
                    // One bound with a fraction is enough to get here: Range(0.5, 4) draws a real
                    // number although 4 is whole. The lambda states double as its result because
                    // two returns of different types could not be deduced.
                    return Random::Range(static_cast<float>(lo), static_cast<float>(hi));
                },
                V{"min", "max"})
        .StaticReadOnly("value", &Random::value)
        .Static("InitState", &Random::InitState, V{"seed"});

    b.Class<Debug>("Engine.Debug")
        .Static("Log", [](const std::string& m) { Debug::Log(m); }, V{"message"})
        .Static("LogWarning", [](const std::string& m) { Debug::LogWarning(m); }, V{"message"})
        .Static("LogError", [](const std::string& m) { Debug::LogError(m); }, V{"message"});
}

// Gives LuaBindings one function that fills a binder with all the families. To add a family, call
// it inside this function, at a place after its base classes.
void RegisterEngineBindings() {
    LuaBindings::Add("Engine", [](LuaBinder& b) {
        // Order matters from here on: BindCore supplies Object, Component, Behaviour and
        // Transform, which the classes in the later calls extend or take as arguments.
        BindValueTypes(b);
        BindUIValues(b);
        BindCore(b);
        BindAssets(b);
        BindAudio(b);
        BindPhysics2D(b);
        BindUI(b);
        BindTween(b);
    });
}

}  // namespace engine::lua
