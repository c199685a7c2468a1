/*
 * Collects pointer, text, key and scroll input under a lock and hands it over once per frame, so
 * what the getters return holds still while the frame runs. The Queue functions append to the
 * queued half of one shared state. BeginFrame, run by a hook in the runtime's input phase, moves
 * that half into the frame half and derives position and button flags from it. The getters take no
 * lock, so they belong on the thread that runs BeginFrame. The gyroscope bypasses the queue: a
 * reading set on it shows at once.
 */
#include "engine/input/Input.h"

#include <memory>
#include <mutex>

#include "engine/core/Runtime.h"

namespace engine::input {
namespace {

struct InputState {
    std::mutex lock;  // the window may queue from its own thread
    std::vector<PointerSample> queued;
    std::string queuedText;
    std::vector<std::string> queuedKeys;
    std::vector<std::string> frameKeys;
    Vector2 queuedScroll;
    Vector2 frameScroll;

    std::vector<PointerSample> frameEvents;
    std::string frameText;
    Vector2 position;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    int frame = -1;
    Gyroscope gyro;

    // The runtimes that have the input step; a hook's token dies with its runtime.
    std::vector<std::pair<Runtime*, std::weak_ptr<int>>> installed;
};

InputState& S() {
    static InputState s;
    return s;
}

}  // namespace

Vector2 Input::mousePosition() { return S().position; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().downThisFrame; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().upThisFrame; }
const std::string& Input::inputString() { return S().frameText; }
bool Input::GetKeyDown(const std::string& name) {
    for (const auto& k : S().frameKeys)
        if (k == name) return true;
    return false;
}
Vector2 Input::mouseScrollDelta() { return S().frameScroll; }
const std::vector<PointerSample>& Input::pointerEvents() { return S().frameEvents; }
Gyroscope& Input::gyro() { return S().gyro; }

void Input::QueuePointer(PointerAction action, Vector2 position) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        S().queued.push_back({action, position});
    }
    if (Runtime::HasCurrent()) EnsureInstalled();
}

void Input::QueueText(const std::string& utf8) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        S().queuedText += utf8;
    }
    if (Runtime::HasCurrent()) EnsureInstalled();
}

void Input::QueueKey(const std::string& name) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        // A held key repeats; a frame needs it once.
        if (S().queuedKeys.size() < 16) S().queuedKeys.push_back(name);
    }
    if (Runtime::HasCurrent()) EnsureInstalled();
}

void Input::QueueScroll(Vector2 delta) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        S().queuedScroll += delta;
    }
    if (Runtime::HasCurrent()) EnsureInstalled();
}

void Input::BeginFrame() {
    auto& s = S();
    // Without a runtime every call counts as a new frame, because the stored number plus one never
    // equals the stored number.
    int frame = Runtime::HasCurrent() ? Runtime::Current().frameCount() : s.frame + 1;
    if (frame == s.frame) return;
    s.frame = frame;
    {
        std::lock_guard<std::mutex> g(s.lock);
        // The swap hands over the queued events, and the clear then drops last frame's, which the
        // swap left in the queue.
        s.frameEvents.swap(s.queued);
        s.queued.clear();
        s.frameText.swap(s.queuedText);
        s.queuedText.clear();
        s.frameKeys.swap(s.queuedKeys);
        s.queuedKeys.clear();
        s.frameScroll = s.queuedScroll;
        s.queuedScroll = {};
    }
    s.downThisFrame = s.upThisFrame = false;
    // Walking the events in order keeps short presses: Down then Up in one frame sets both flags
    // and ends with held false. A second Down while held moves the position but sets no flag.
    for (const auto& e : s.frameEvents) {
        s.position = e.position;
        if (e.action == PointerAction::Down) {
            if (!s.held) s.downThisFrame = true;
            s.held = true;
        } else if (e.action == PointerAction::Up) {
            if (s.held) s.upThisFrame = true;
            s.held = false;
        }
    }
}

int Input::beganFrame() { return S().frame; }

void Input::EnsureInstalled() {
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    auto& list = S().installed;
    // Dead entries go first, since a new runtime may get the address of a destroyed one and would
    // otherwise pass for already installed.
    std::erase_if(list, [](const auto& e) { return e.second.expired(); });
    for (const auto& e : list)
        if (e.first == &rt) return;
    auto token = std::make_shared<int>(0);
    // The hook's capture holds the one lasting strong reference to the token; the list keeps a
    // weak one.
    rt.AddHook(Runtime::Phase::Input, [token] { Input::BeginFrame(); });
    list.emplace_back(&rt, token);
}

void Input::Reset() {
    auto& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.queued.clear();
    s.queuedText.clear();
    s.queuedKeys.clear();
    s.frameKeys.clear();
    s.queuedScroll = s.frameScroll = {};
    s.frameEvents.clear();
    s.frameText.clear();
    s.position = {};
    s.held = s.downThisFrame = s.upThisFrame = false;
    // With -1 the next BeginFrame takes events in even if this frame was already begun. The
    // installed list stays, as the hooks are still in their runtimes.
    s.frame = -1;
    s.gyro = Gyroscope{};
}

}  // namespace engine::input
