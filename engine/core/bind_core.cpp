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
#include "engine/lua/Lua.h"
#include "engine/lua/LuaTypeArg.h"

namespace engine::lua {

namespace {

// Component lookups by a script's type argument. They need the state (for the class of each
// component), so they read the stack themselves.
int GetComponentOf(lua_State* L, GameObject* go, int typeIndex) {
    // typeIndex is the stack slot of the type argument; GetComponent passes 2, since slot 1 holds
    // the receiver.
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, typeIndex);
    // FindOn's answer is pushed even when it is null, so the script gets one value either way and
    // can test it against nil.
    LuaStack<Component*>::Push(L, type.FindOn(L, go));
    return 1;
}

// Resolves slot 1 to a scene object, so that the same functions serve both GameObject and
// Component: a GameObject is taken as it is, a component stands for the object it is attached to.
// The functions below call it before they read the type argument, so a bad receiver is reported
// ahead of a bad type.
GameObject* SelfObject(lua_State* L) {
    // Is comes first so that a component in slot 1 does not reach the GameObject check. A null
    // from Check falls through to the component branch.
    if (auto* go = LuaStack<GameObject*>::Is(L, 1) ? LuaStack<GameObject*>::Check(L, 1) : nullptr) return go;
    // Whatever did not give a GameObject above has to pass as a component here, so a wrong value
    // is judged against Component.
    Component* c = LuaStack<Component*>::Check(L, 1);
    // luaL_argerror does not return, so c is not null on the line below.
    if (!c) luaL_argerror(L, 1, "an object is needed here, not nil");
    return c->gameObject();
}

// For the call obj:GetComponent(type), slot 1 is the receiver and slot 2 the type. It looks at the
// receiver's own object and walks neither up nor down.
int GetComponent(lua_State* L) { return GetComponentOf(L, SelfObject(L), 2); }

// Tries FindOn on the starting object first and then on its parents in turn, so the nearest match
// wins: with a match on both the parent and the grandparent, the parent's component is pushed.
int GetComponentInParent(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    // The walk ends when ParentObject answers null. The loop does not ask whether an object is
    // active.
    for (GameObject* g = go; g; g = g->ParentObject())
        if (Component* c = type.FindOn(L, g)) {
            LuaStack<Component*>::Push(L, c);
            return 1;
        }
    // Reached when no object on the way up had a match. Both exits leave one value on the stack,
    // which the return of 1 promises to Lua.
    lua_pushnil(L);
    return 1;
}

// Filters a subtree for the two child lookups. The C++ walk is asked for plain Component, and the
// script's type is applied afterwards with Matches, since it is known only at run time. The
// pointers in the result are borrowed; the scene objects keep ownership.
std::vector<Component*> ComponentsInChildren(lua_State* L, GameObject* go, const LuaTypeArg& type, bool includeInactive) {
    std::vector<Component*> out;
    // The result keeps the order of the walk, and GetComponentInChildren relies on that when it
    // takes the front entry.
    for (Component* c : go->GetComponentsInChildren<Component>(includeInactive))
        if (type.Matches(L, c)) out.push_back(c);
    return out;
}

// Goes through the object's own component list instead of calling FindOn, because all matches are
// wanted and not just the first. With no match the vector is pushed empty, not replaced by nil.
int GetComponents(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    std::vector<Component*> out;
    // The list holds smart pointers; c.get() lends the raw pointer and leaves ownership with the
    // object.
    for (const auto& c : go->components())
        if (type.Matches(L, c.get())) out.push_back(c.get());
    LuaStack<std::vector<Component*>>::Push(L, out);
    return 1;
}

// Gathers the whole filtered list and answers its first entry, so it costs a full walk of the
// subtree even when the receiver's own object has a match.
int GetComponentInChildren(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    // lua_toboolean reads a missing argument as 0, so a call with just the type leaves inactive
    // objects out.
    auto all = ComponentsInChildren(L, go, type, lua_toboolean(L, 3) != 0);
    // Calling front() on an empty vector is undefined, hence the test; a null component is pushed
    // in that case.
    LuaStack<Component*>::Push(L, all.empty() ? nullptr : all.front());
    return 1;
}

// Pushes the whole list from ComponentsInChildren. The flag in slot 3 may be left out and then
// counts as false. Lua takes everything but nil and false as true, so even the number 0 asks for
// inactive objects.
int GetComponentsInChildren(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    LuaStack<std::vector<Component*>>::Push(L, ComponentsInChildren(L, go, type, lua_toboolean(L, 3) != 0));
    return 1;
}

// Adds a component by registered name: the type argument gives the name, TypeRegistry gives the
// entry, the entry's create function builds the component and AttachComponent puts it on the
// receiver's object. The script gets what AttachComponent answers, not the bare result of create.
int AddComponent(lua_State* L) {
    GameObject* go = SelfObject(L);
    LuaTypeArg type = LuaStack<LuaTypeArg>::Check(L, 2);
    const TypeInfo* info = TypeRegistry::Find(type.name);
    // The null test has to come first, since the other two read info. An entry without a create
    // function cannot be built by name, and the transform is refused although it is registered.
    // luaL_error does not return, so the attach below runs with an entry that passed all three
    // tests.
    if (!info || !info->create || info->isTransform)
        return luaL_error(L, "AddComponent: '%s' is not a component type that can be added", type.name.c_str());
    // A component that fails to build or attach raises its error through the binding layer's guard.
    LuaStack<Component*>::Push(L, go->AttachComponent(info->create()));
    return 1;
}

// The component lookups scripts call on an object and, the same way, on any of its components.
template <class T>
LuaClass<T>& BindComponentLookups(LuaClass<T>& c) {
    using V = LuaParamNames;
    // These descriptions are shared so that the five signatures stay alike: typeArg describes the
    // type parameter of all five, component the three single answers, components the two lists.
    const LuaTypeDesc typeArg = LuaTypeArg::Arg(typeid(Component));
    const LuaTypeDesc component = LuaTypeArg::Chosen(typeid(Component));
    const LuaTypeDesc components = LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Array, component);
    // Registers the same C functions whichever T is bound, which works because SelfObject accepts
    // either kind of receiver. The class is returned so that a caller can go on chaining, as
    // BindCore does when it adds AddComponent to GameObject.
    return c.Raw("GetComponent", &GetComponent, false, {typeArg}, component, V{"type"})
        .Doc("The first live component of the type (a class or a type name) on this object, or nil.")
        .Raw("GetComponentInParent", &GetComponentInParent, false, {typeArg}, component, V{"type"})
        .Doc("The first component of the type on this object or the nearest parent with one, or nil.")
        .Raw("GetComponentInChildren", &GetComponentInChildren, false, {typeArg}, component, V{"type"})
        .Doc("The first component of the type in the active part of this subtree, depth first, or nil.")
        .Raw("GetComponents", &GetComponents, false, {typeArg}, components, V{"type"})
        .Doc("Every live component of the type on this object, in the order they were added.")
        .Raw("GetComponentsInChildren", &GetComponentsInChildren, false,
             {typeArg, LuaTypeDesc::Wrap(LuaTypeDesc::Kind::Optional, LuaTypeDesc::Of(LuaTypeDesc::Kind::Boolean))},
             components, V{"type", "includeInactive"})
        .Doc("Components of the type here and in descendants, depth first; true includes inactive ones.");
}

// Packs the two parts of the id into one Lua number, with the generation above the low 32 bits, so
// an index that comes back under a new generation gives a different number.
double IdNumber(const Object& o) {
    // Unique among live objects and stable while the object lives.
    ObjectId id = o.GetInstanceID();
    // 4294967296 is 2^32. Index 5 with generation 2 gives 5 + 2 * 4294967296 = 8589934597.
    // Multiplying as double keeps the product from wrapping in 32 bits.
    return static_cast<double>(id.index) + static_cast<double>(id.generation) * 4294967296.0;
}

}  // namespace

// Registers the core classes on the binder, one chain per class, with bases ahead of the classes
// that name them in Base: Object before GameObject and Component, Component before Behaviour. A
// Doc call describes the entry just before it, so a new entry must not be slipped between an entry
// and its Doc. A name registered more than once is an overload; the Doc stands after the first
// form and the further forms carry none.
void BindCore(LuaBinder& b) {
    using V = LuaParamNames;

    // The free functions are wrapped in lambdas because they are overloaded or have defaults,
    // neither of which a plain function pointer can express. Instantiate has five forms, three for
    // a GameObject and two for a Template. The forms without worldPositionStays leave that choice
    // to the C++ function, so its default is kept in one place. The name setter takes its string
    // by value and moves it on, which saves a copy.
    b.Class<Object>("Engine.Object")
        .Doc("The base of every engine object: scene objects, components and assets.")
        .Property(
            "name", [](const Object& o) { return o.name(); }, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Doc("The object's name; a component answers and renames its scene object.")
        .Method("GetInstanceID", [](const Object& o) { return IdNumber(o); })
        .Doc("A number unique among live objects and stable while the object lives.")
        .Static(
            "Destroy", [](Object* o) { Destroy(o); }, V{"obj"})
        .Doc("Destroys the object at the end of the frame (usable until then); nil does nothing.")
        .Static(
            "DestroyImmediate", [](Object* o) { DestroyImmediate(o); }, V{"obj"})
        .Doc("Destroys the object now, so references to it are gone at once; nil does nothing.")
        .Static(
            "DontDestroyOnLoad", [](GameObject* go) { DontDestroyOnLoad(go); }, V{"target"})
        .Doc("Keeps the object's root, with everything under it, across scene loads.")
        .Static(
            "Instantiate", [](GameObject* o) { return Instantiate(o); }, V{"original"})
        .Doc("Copies an object with its subtree, or builds a template, as Name(Clone) under parent.")
        .Static(
            "Instantiate", [](GameObject* o, Transform* parent) { return Instantiate(o, parent); }, V{"original", "parent"})
        .Static(
            "Instantiate", [](GameObject* o, Transform* parent, bool stays) { return Instantiate(o, parent, stays); },
            V{"original", "parent", "worldPositionStays"})
        .Static(
            "Instantiate", [](Template* t) { return Instantiate(t); }, V{"original"})
        .Static(
            "Instantiate", [](Template* t, Transform* parent) { return Instantiate(t, parent); }, V{"original", "parent"});

    // Kept in a variable because the chain is taken up again below, where BindComponentLookups
    // needs the class object. The gameObject property answers the receiver itself, so x.gameObject
    // works whether x is a scene object or a component.
    auto gameObject = b.Class<GameObject>("Engine.GameObject");
    gameObject.Base<Object>()
        .Doc("A scene object: a transform, components and child objects.")
        .Static("New", [] { return GameObject::Create(); })
        .Doc("Creates an active object at the scene root, named GameObject unless a name is given.")
        .Static(
            "New", [](const std::string& name) { return GameObject::Create(name); }, V{"name"})
        .Static("Find", &GameObject::Find, V{"name"})
        .Doc("An active object found by name or by a path from a root (Canvas/Panel), or nil.")
        .ReadOnly("transform", &GameObject::transform)
        .Doc("The object's transform; a RectTransform on UI objects.")
        .ReadOnly("gameObject", [](GameObject& go) { return &go; })
        .Doc("The object itself, so that objects and components answer the same calls.")
        .ReadOnly("activeSelf", &GameObject::activeSelf)
        .Doc("True when the object itself is set active, whatever its parents are.")
        .ReadOnly("activeInHierarchy", &GameObject::activeInHierarchy)
        .Doc("True when the object and every parent above it are active.")
        .Method("SetActive", &GameObject::SetActive, V{"value"})
        .Doc("Activates or deactivates the object; its children follow in the hierarchy.");
    // AddComponent is chained onto the GameObject class here and not put into the shared lookups,
    // so the Component class does not get it from them; from a component, a script goes through
    // gameObject first.
    BindComponentLookups(gameObject)
        .Raw("AddComponent", &AddComponent, false, {LuaTypeArg::Arg(typeid(Component), true)},
             LuaTypeArg::Chosen(typeid(Component)), V{"type"})
        .Doc("Adds a component of a registered type and answers it; unknown types and Transform raise.");

    // Also kept in a variable for the lookups. gameObject and transform carry the same names as on
    // GameObject, so script code can use them without asking which of the two it holds.
    auto component = b.Class<Component>("Engine.Component");
    component.Base<Object>()
        .Doc("The base of everything attached to a scene object.")
        .ReadOnly("gameObject", &Component::gameObject)
        .Doc("The scene object this component is attached to.")
        .ReadOnly("transform", &Component::transform)
        .Doc("The transform of the component's scene object.");
    // On a component the lookups start from its scene object, so c:GetComponents(type) lists the
    // matches on that whole object, and c itself is among them if it matches.
    BindComponentLookups(component);

    // enabled is the component's own switch and can be written; isActiveAndEnabled also depends on
    // the hierarchy and so can just be read. An enabled component on an inactive object answers
    // true for the first and false for the second.
    b.Class<Behaviour>("Engine.Behaviour")
        .Doc("A component that can be switched on and off and gets per-frame calls.")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
        .Doc("Whether the component is switched on; a disabled one gets no per-frame calls.")
        .ReadOnly("isActiveAndEnabled", &Behaviour::isActiveAndEnabled)
        .Doc("True when the component is enabled and its object is active in the hierarchy.");

    // Writing parent and calling SetParent with one argument both pass true, so they keep the
    // world placement; to keep the local values instead, a script calls SetParent(p, false). For
    // example, an object at world (5, 0, 0) moved under an unrotated, unscaled parent at (2, 0, 0)
    // ends with local position (3, 0, 0). Child and sibling indices start at 0, unlike Lua's own
    // sequences: with childCount 3 the valid indices for GetChild are 0, 1 and 2.
    b.Class<Transform>("Engine.Transform")
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Doc("The position in world space, derived from the parents on every read.")
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Doc("The rotation in world space, as a Quaternion.")
        .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
        .Doc("The world rotation as Euler angles in degrees, applied Z, then X, then Y.")
        .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
        .Doc("The rotation relative to the parent as Euler angles in degrees.")
        .ReadOnly("lossyScale", &Transform::lossyScale)
        .Doc("The approximate world scale; skew from rotated, unevenly scaled parents is left out.")
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p, true); })
        .Doc("The parent transform, nil at the scene root; setting it keeps the world placement.")
        .ReadOnly("root", [](Transform& t) { return t.root(); })
        .Doc("The topmost transform above this one; itself when it has no parent.")
        .ReadOnly("childCount", &Transform::childCount)
        .Doc("The number of direct children.")
        .Method(
            "SetParent", [](Transform& t, Transform* p) { t.SetParent(p, true); }, V{"parent"})
        .Doc("Moves the object under parent (nil: root) as last child; keeps world placement by default.")
        .Method("SetParent", &Transform::SetParent, V{"parent", "worldPositionStays"})
        .Method("GetChild", &Transform::GetChild, V{"index"})
        .Doc("The direct child at a zero-based index; an index out of range raises an error.")
        .Method("Find", &Transform::Find, V{"path"})
        .Doc("The descendant at a path of child names such as a/b/c, or nil when a step is missing.")
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Doc("The object's zero-based place among its parent's children.")
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex, V{"index"})
        .Doc("Moves the object to a zero-based place among its siblings; UI draws later ones on top.")
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Doc("Moves the object first among its siblings (drawn behind them in UI).")
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Doc("Moves the object last among its siblings (drawn over them in UI).")
        .Method("IsChildOf", &Transform::IsChildOf, V{"parent"})
        .Doc("True when parent is this transform or any transform above it.")
        .Method("TransformPoint", &Transform::TransformPoint, V{"position"})
        .Doc("Converts a point from this object's local space to world space.")
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint, V{"position"})
        .Doc("Converts a point from world space to this object's local space.")
        .Method("TransformDirection", &Transform::TransformDirection, V{"direction"})
        .Doc("Rotates a direction from local to world space; scale does not apply.")
        .Method("Translate", &Transform::Translate, V{"translation"})
        .Doc("Adds an offset to the local position, so it moves along the parent's axes.")
        .Method("Rotate", &Transform::Rotate, V{"eulers"})
        .Doc("Turns the object by Euler angles in degrees about its own local axes.");

    // Both contents are read-only and reach Lua as strings. A Lua string may hold zero bytes, so
    // binary data fits in one as well. The lambdas return by value, so a script does not hold a
    // reference into the asset.
    b.Class<TextAsset>("Engine.TextAsset")
        .Doc("Text or raw bytes shipped as an asset.")
        .Base<Object>()
        .ReadOnly("text", [](const TextAsset& t) { return t.text(); })
        .Doc("The asset's contents as a string.")
        .ReadOnly("bytes", [](const TextAsset& t) { return t.bytes(); })
        .Doc("The asset's raw bytes as a Lua string; the same contents as text.");

    // Has no entries of its own beyond its base. Scripts need the class so that they can hold a
    // template and hand it to the Template forms of Object's Instantiate.
    b.Class<Template>("Engine.Template").Doc("A stored object tree that Instantiate builds into the scene.").Base<Object>();

    // fixedDeltaTime and timeScale can be written, both through setters that deal with
    // out-of-range values; the other entries are read-only. Script timers that must go on while
    // timeScale is 0 have to use the unscaled values, because deltaTime is 0 then and time stands
    // still.
    b.Class<Time>("Engine.Time")
        .Doc("Frame timing of the running game, in seconds.")
        .StaticReadOnly("deltaTime", &Time::deltaTime)
        .Doc("Seconds of the last frame, scaled by timeScale; the fixed step inside fixed steps.")
        .StaticReadOnly("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .Doc("Real seconds of the last frame, ignoring timeScale.")
        .StaticReadOnly("time", &Time::time)
        .Doc("Seconds of game time since the start, scaled by timeScale.")
        .StaticReadOnly("unscaledTime", &Time::unscaledTime)
        .Doc("Seconds since the start, ignoring timeScale.")
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
        .Doc("Seconds between fixed physics steps; 0 or less is ignored.")
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
        .Doc("How fast game time runs: 1 normal, 0 paused; negative values become 0.")
        .StaticReadOnly("frameCount", &Time::frameCount)
        .Doc("The number of frames run since the start.")
        .StaticReadOnly("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .Doc("Real seconds since the process started, untouched by timeScale.");

    // The three getters come in two forms. The form with just a key calls the C++ function without
    // a default, so the fallback is decided there and not repeated here. The setters, HasKey and
    // the deletes have one form and are bound directly. A script that needs a value on disk before
    // the frame ends has to call Save after setting it.
    b.Class<PlayerPrefs>("Engine.PlayerPrefs")
        .Doc("Small values (whole numbers, numbers, texts) saved across runs in prefs.json.")
        .Static(
            "GetInt", [](const std::string& k) { return PlayerPrefs::GetInt(k); }, V{"key"})
        .Doc("The whole number saved under key, or defaultValue (0) when there is none.")
        .Static(
            "GetInt", [](const std::string& k, int d) { return PlayerPrefs::GetInt(k, d); }, V{"key", "defaultValue"})
        .Static(
            "GetFloat", [](const std::string& k) { return PlayerPrefs::GetFloat(k); }, V{"key"})
        .Doc("The number saved under key, or defaultValue (0) when there is none.")
        .Static(
            "GetFloat", [](const std::string& k, float d) { return PlayerPrefs::GetFloat(k, d); }, V{"key", "defaultValue"})
        .Static(
            "GetString", [](const std::string& k) { return PlayerPrefs::GetString(k); }, V{"key"})
        .Doc("The text saved under key, or defaultValue (empty) when there is none.")
        .Static(
            "GetString", [](const std::string& k, const std::string& d) { return PlayerPrefs::GetString(k, d); },
            V{"key", "defaultValue"})
        .Static("SetInt", &PlayerPrefs::SetInt, V{"key", "value"})
        .Doc("Saves a whole number under key; it reaches the disk at the end of the frame.")
        .Static("SetFloat", &PlayerPrefs::SetFloat, V{"key", "value"})
        .Doc("Saves a number under key; it reaches the disk at the end of the frame.")
        .Static("SetString", &PlayerPrefs::SetString, V{"key", "value"})
        .Doc("Saves a text under key; it reaches the disk at the end of the frame.")
        .Static("HasKey", &PlayerPrefs::HasKey, V{"key"})
        .Doc("True when a value is saved under key.")
        .Static("DeleteKey", &PlayerPrefs::DeleteKey, V{"key"})
        .Doc("Removes the value saved under key, if there is one.")
        .Static("DeleteAll", &PlayerPrefs::DeleteAll)
        .Doc("Removes every saved value.")
        .Static("Save", &PlayerPrefs::Save)
        .Doc("Writes the changes not yet on disk now rather than at the end of the frame.");

    // A missing resource is logged and answered with nil, not raised, so a script has to test the
    // answer before it uses it.
    b.Class<Resources>("Engine.Resources")
        .Doc("Files shipped in the application's Resources folder.")
        .Static(
            "Load", [](const std::string& path) { return Resources::Load(path); }, V{"path"})
        .Doc("The resource at a path without extension, loaded once; nil and a warning when none.");

    // Pairs script names with enumerators one by one, so a new enumerator stays unknown to scripts
    // by name until it is added to this list. Application's internetReachability, registered next,
    // answers these values.
    b.Enum<NetworkReachability>("Engine.NetworkReachability",
                                {{"NotReachable", NetworkReachability::NotReachable},
                                 {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
                                 {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork}});

    // Most entries forward to Application, but internetReachability is read from Network. Quit has
    // a form without arguments that leaves the exit code to the C++ default. Since the game ends
    // after the current frame, script code behind a Quit call still runs and must not count on the
    // call stopping it.
    b.Class<Application>("Engine.Application")
        .Doc("Where the application lives on disk and how it runs.")
        .StaticReadOnly("persistentDataPath", [] { return Application::persistentDataPath(); })
        .Doc("The application's writable folder, kept across restarts.")
        .StaticReadOnly("streamingAssetsPath", [] { return Application::streamingAssetsPath(); })
        .Doc("The read-only folder (or URL) of files shipped in the application package.")
        .StaticReadOnly("dataPath", [] { return Application::dataPath(); })
        .Doc("The folder of the application package.")
        .StaticReadOnly("productName", [] { return Application::productName(); })
        .Doc("The application's product name.")
        .StaticProperty("targetFrameRate", &Application::targetFrameRate, &Application::SetTargetFrameRate)
        .Doc("The frames per second the player aims for; 0 or less means 60.")
        .StaticProperty("sleepTimeout", &Application::sleepTimeout, &Application::SetSleepTimeout)
        .Doc("Screen sleep: -1 never sleeps, -2 follows the system; the desktop player only keeps it.")
        .StaticReadOnly("isQuitting", &Application::isQuitting)
        .Doc("True once Quit has been called; no further frame runs.")
        .StaticReadOnly("internetReachability", &Network::reachability)
        .Doc("How the device can reach the network now (a NetworkReachability value).")
        .Static("Quit", [] { Application::Quit(); })
        .Doc("Saves PlayerPrefs and ends the game after this frame with exitCode (0 by default).")
        .Static(
            "Quit", [](int code) { Application::Quit(code); }, V{"exitCode"});

    // Both entries are bound as getter functions, not as numbers read while binding, so the size
    // is not fixed at the moment BindCore runs.
    b.Class<Screen>("Engine.Screen")
        .Doc("The size of the window, or of the headless frame.")
        .StaticReadOnly("width", &Screen::width)
        .Doc("The screen width in pixels.")
        .StaticReadOnly("height", &Screen::height)
        .Doc("The screen height in pixels.");

    // The switch waits for the end of the frame, so code after LoadScene still runs in the old
    // scene, and activeSceneIndex still names that one.
    b.Class<SceneManager>("Engine.SceneManager")
        .Doc("Scenes by index, in the order of the application's scene list.")
        .Static("LoadScene", &SceneManager::LoadScene, V{"index"})
        .Doc("Replaces the scene with scene index at the end of the frame; a bad index logs an error.")
        .StaticReadOnly("sceneCountInBuildSettings", &SceneManager::sceneCountInBuildSettings)
        .Doc("The number of scenes in the application's scene list.")
        .StaticReadOnly("activeSceneIndex", &SceneManager::activeSceneIndex)
        .Doc("The index of the scene loaded now.");

    // The generator is shared by the whole process, so a repeatable sequence after InitState also
    // needs the same draws in the same order: one extra draw elsewhere shifts the numbers that
    // follow.
    b.Class<Random>("Engine.Random")
        .Doc("Random numbers from one seedable generator for the process.")
        // Whole-number bounds pick a whole number (max excluded), others a real one (both included).
        .Static(
            "Range",
            [](double lo, double hi) -> double {
                // Both bounds must equal their own floor to choose the whole-number form: Range(1,
                // 4) gives 1, 2 or 3. The parameters are doubles, so 1 and 1.0 look the same here,
                // and Range(0, 1) can give nothing but 0; for a fraction between 0 and 1 a script
                // reads value.
                if (lo == std::floor(lo) && hi == std::floor(hi))
                    return Random::Range(static_cast<int>(lo), static_cast<int>(hi));
                // One bound with a fraction is enough to get here: for Range(0, 1.5), floor(1.5)
                // is 1, so the test above fails and the answer is a real number.
                return Random::Range(static_cast<float>(lo), static_cast<float>(hi));
            },
            V{"min", "max"})
        .Doc("Whole bounds give a whole number min to max-1; others a real number min to max.")
        .StaticReadOnly("value", &Random::value)
        .Doc("A random number from 0 to 1, both included.")
        .Static("InitState", &Random::InitState, V{"seed"})
        .Doc("Seeds the generator, so the same seed gives the same numbers again.");

    // The three entries differ in the level they log at. The lambdas take the message as a string
    // and call the C++ functions with that one argument.
    b.Class<Debug>("Engine.Debug")
        .Doc("Writes to the engine log.")
        .Static(
            "Log", [](const std::string& m) { Debug::Log(m); }, V{"message"})
        .Doc("Writes a line of information to the log.")
        .Static(
            "LogWarning", [](const std::string& m) { Debug::LogWarning(m); }, V{"message"})
        .Doc("Writes a warning line to the log.")
        .Static(
            "LogError", [](const std::string& m) { Debug::LogError(m); }, V{"message"})
        .Doc("Writes an error line to the log.");
}

}  // namespace engine::lua
