// util: static helpers of the host and its scripts: logging, files, digests, time, numbers, text.
#pragma once
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Easing.h"
#include "host/util/AnyValue.h"

namespace engine {
class AudioListener;
class AudioSource;
class Template;
namespace tween {
class Tween;
}
namespace ui {
class InputField;
}
}  // namespace engine

namespace lumen {

// Stateless; its members are spread over several sources by topic (UtilFile.cpp for files and
// digests), so scene and tween helpers can join in their own files.
class Util {
public:
    Util() = delete;

    // Logging. Log stamps the line with the local date and time; the other two pass it as is.
    static void Log(const std::string& str);
    static void LogWarning(const std::string& str);
    static void LogError(const std::string& str);
    // One line appended to "log.txt" in the persistent data folder; started anew past 2 MiB.
    static void LogFile(const std::string& str);

    // Digests as 32 lower-case hex digits.
    static std::string md5(const std::string& source);
    static std::string md5file(const std::string& file);

    // Files.
    static int64_t filesize(const std::string& file);
    static std::string GetFileText(const std::string& path);
    static void CreateFolder(const std::string& path);

    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t GetTime();
    static int64_t GetTime(std::chrono::system_clock::time_point now);

    // Script values to numbers; a text that is not a number or a value out of range throws.
    static int32_t Int(const AnyValue& o);
    static int64_t Long(const AnyValue& o);
    // Rounded to two decimals, halves to even.
    static float Float(const AnyValue& o);

    // min <= result < max.
    static int RandomInt(int min, int max);
    static int Range(int _min, int _max);
    // min <= result <= max.
    static float Random(float min, float max);

    // The part behind the last "_", or all of uid.
    static std::string Uid(const std::string& uid);
    // Pads with the first character of _pa to _le characters; never cuts.
    static std::string PadLeft(const std::string& _s, const std::string& _pa, int _le);
    static std::string PadRight(const std::string& _s, const std::string& _pa, int _le);

    // Reachable by any route / through a local-area network (Wi-Fi or cable).
    static bool NetAvailable();
    static bool IsWifi();

    // ---- Scene objects and UI (UtilScene.cpp, UtilUI.cpp) ----
    // The setters do nothing when the object is absent or lacks the component they work on.

    // The object at the child path `subnode` ("a/b") below `go`, or none.
    static engine::GameObject* Child(engine::GameObject* go, const std::string& subnode);
    static engine::GameObject* Child(engine::Transform* go, const std::string& subnode);
    static engine::GameObject* GetChild(engine::GameObject* _go, const std::string& _subnode);
    // The same below `go`'s parent; none at the top of the scene.
    static engine::GameObject* Peer(engine::GameObject* go, const std::string& subnode);
    static engine::GameObject* Peer(engine::Transform* go, const std::string& subnode);
    // An active object of the whole scene by name or path.
    static engine::GameObject* FindSceneObject(const std::string& _name);
    template <class T>
    static T* Get(engine::GameObject* go, const std::string& subnode);
    template <class T>
    static T* Get(engine::Component* go, const std::string& subnode);
    // A copy of `_obj` at the top of the scene, where `_obj` is in the world.
    static engine::GameObject* Instance(engine::GameObject* _obj);

    // A copy of the template under `parent` with the template's own local position and scale.
    static engine::GameObject* AddChild(engine::Transform* parent, const engine::Template* prefab);
    static engine::GameObject* AddChild(engine::Transform* parent, engine::GameObject* prefab);
    template <class T>
    static T* AddChild(engine::Transform* parent, const engine::Template* prefab);
    template <class T>
    static T* AddChild(engine::Transform* parent, engine::GameObject* prefab);
    // Destroys the T components `go` has (at the end of the frame) and adds a new one.
    template <class T>
    static T* Add(engine::GameObject* go);
    template <class T>
    static T* Add(engine::Transform* go);
    static engine::AudioListener* AddAudioListener(engine::GameObject* _go);
    static engine::AudioSource* AddAudioSource(engine::GameObject* _go);
    // Children go at the end of the frame, so they are still there while the frame runs.
    static void ClearChild(engine::Transform* go);          // last to first
    static void DestroyAllChild(engine::GameObject* _obj);  // first to last
    static void DestroyDelay(engine::GameObject* _obj, float _time);

    // With a father: world placement kept, then local position 0, scale 1, angles 0. Without
    // one: only detached to the top of the scene.
    static void SetParent(engine::GameObject* _child, engine::GameObject* _father);
    // The UI rectangle moves under `_father`, then local scale 1 and position 0.
    static void SetUIParent(engine::GameObject* _child, engine::GameObject* _father);

    static void SetPosition(engine::GameObject* _child, float _x, float _y, float _z);
    static void SetLocalPosition(engine::GameObject* _child, float _x, float _y, float _z);
    static void SetEulerAngles(engine::GameObject* _child, float _x, float _y, float _z);
    static void SetLocalEulerAngles(engine::GameObject* _child, float _x, float _y, float _z);
    static void SetLocalScale(engine::GameObject* _child, float _x, float _y, float _z);

    static void SetUIAnchoredPosition3D(engine::GameObject* _child, float _x, float _y, float _z);
    static void SetUIAnchorPos(engine::GameObject* _child, float _x, float _y);
    // Pivot and anchors are clamped to 0..1.
    static void SetUIPivot(engine::GameObject* _child, float _x, float _y);
    static void SetUIAnchorMax(engine::GameObject* _child, float _x, float _y);
    static void SetUIAnchorMin(engine::GameObject* _child, float _x, float _y);
    static void SetUISize(engine::GameObject* _child, float _x, float _y);
    // A filled image gets the fill amount; any other image the width _width * _current.
    static void SetUIProgress(engine::GameObject* _child, float _current, int _width);

    // Channels above 1 are taken as 0..255.
    static void SetColor(engine::GameObject* _child, float _r, float _g, float _b, float _a);
    static void SetText(engine::GameObject* _go, const std::string& _s);
    static void SetCanvasSortingOrder(engine::GameObject* _go, int _order);

    static float Distance(engine::Vector3 _start, engine::Vector3 _end);
    // Degrees (0..180) between `_base` and the direction from `_start` to `_end`.
    static float Angle(engine::Vector3 _base, engine::Vector3 _start, engine::Vector3 _end);

    // What a control reports: a slider's value, a toggle's state, an input field's text, or a
    // scroll view's normalised position.
    using ChangeValue = std::variant<float, bool, std::string, engine::Vector2>;
    using ChangeHandler = std::function<void(engine::Component* control, int id, const ChangeValue& value)>;
    using EditEndHandler = std::function<void(engine::ui::InputField* field, const std::string& text)>;
    // On the first of: a slider, else a toggle, else an input field and (as well) a scroll view.
    static void AddChangeEvent(engine::GameObject* go, int id, ChangeHandler func);
    static void AddChangeEvent(engine::Component* go, int id, ChangeHandler func);
    static void AddEditEndEvent(engine::GameObject* go, EditEndHandler func);

    // ---- Tweens of one property (UtilTween.cpp); each starts at once ----
    using TweenCallback = std::function<void()>;
    // Local position, linear; `_end` runs when it arrives. Answers the tween (none without `_go`).
    static std::shared_ptr<engine::tween::Tween> MoveTo(engine::GameObject* _go, float _x, float _y, float _z,
                                                        float _time, TweenCallback _end = {});
    static void MoveToWorld(engine::GameObject* _go, float _x, float _y, float _z, float _time, engine::tween::Ease _e);
    // World position towards where `_target` is now; answers the duration (0 when either is
    // absent or the speed is not positive, and nothing starts).
    static float MoveToBySpeed(engine::GameObject* _go, engine::GameObject* _target, float _speed);
    static void ScaleTo(engine::GameObject* _go, float _x, float _y, float _z, float _time, TweenCallback _end = {});
    // The local angles as three plain numbers: no shortest way round.
    static void RotateTo(engine::GameObject* _go, float _x, float _y, float _z, float _time);
    static void ChangeAlpha(engine::GameObject* _go, float _a, float _time, TweenCallback _end = {});
    // The graphic's alpha with the default easing, keeping whatever red, green and blue it has.
    static void AlphaTo(engine::GameObject* _go, float _x, float _time);
    static void SortingOrderTo(engine::GameObject* _go, int _x, float _time);
    static void MoveToNumber(std::function<int()> _get, std::function<void(int)> _set, int _end, float _time);
    static void FastShake(engine::GameObject* _go, float _time);

    // ---- The script manager (UtilScript.cpp) ----
    // Calls the script function `module`.`func` through the facade's script manager with the
    // values of `args`: its results, or nothing when there is no script manager or no such
    // function. No log line either way.
    static std::optional<std::vector<std::any>> CallMethod(const std::string& module, const std::string& func,
                                                           const std::vector<std::any>& args = {});
    // Frees memory: the heap's free pages, the assets nothing references (the unload starts
    // now and ends with the frame), and the script state's garbage when there is a script manager.
    static void ClearMemory();
};

template <class T>
T* Util::Get(engine::GameObject* go, const std::string& subnode) {
    engine::GameObject* found = Child(go, subnode);
    return found ? found->GetComponent<T>() : nullptr;
}

template <class T>
T* Util::Get(engine::Component* go, const std::string& subnode) {
    return go ? Get<T>(go->gameObject(), subnode) : nullptr;
}

template <class T>
T* Util::AddChild(engine::Transform* parent, const engine::Template* prefab) {
    engine::GameObject* copy = AddChild(parent, prefab);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* Util::AddChild(engine::Transform* parent, engine::GameObject* prefab) {
    engine::GameObject* copy = AddChild(parent, prefab);
    return copy ? copy->GetComponent<T>() : nullptr;
}

template <class T>
T* Util::Add(engine::GameObject* go) {
    if (!go) return nullptr;
    for (T* old : go->GetComponents<T>()) engine::Destroy(old);
    return go->AddComponent<T>();
}

template <class T>
T* Util::Add(engine::Transform* go) {
    return go ? Add<T>(go->gameObject()) : nullptr;
}

}  // namespace lumen
