#include "engine/native/NativeMessages.h"

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/native/NativeReceiver.h"

namespace engine::native {
namespace {

struct Message {
    std::string object;
    std::string method;
    std::string text;
    double delay = 0;
    std::optional<double> due;  // set by the first drain that sees the message
};

struct State {
    std::mutex lock;
    std::vector<Message> pending;  // in posting order
    std::vector<std::pair<Runtime*, std::weak_ptr<int>>> installed;
    std::thread::id mainThread;  // the thread that installed the drain: the frame loop's
};

State& S() {
    static State s;
    return s;
}

// The first receiver under an active object named `name` that takes `method`, depth first
// from the roots; objects of that name without a taker do not hide a later one.
bool DeliverTo(GameObject* go, const Message& m) {
    if (!go->activeInHierarchy()) return false;
    if (go->name() == m.object) {
        for (const auto& c : go->components()) {
            auto* receiver = dynamic_cast<NativeReceiver*>(c.get());
            if (receiver && !c->IsDestroyed() && receiver->OnNativeMessage(m.method, m.text)) return true;
        }
    }
    const std::vector<Transform*> children = go->transform()->children();  // a receiver may reparent
    for (Transform* child : children)
        if (DeliverTo(child->gameObject(), m)) return true;
    return false;
}

void Deliver(const Message& m) {
    try {
        std::vector<GameObject*> roots = Runtime::Current().roots();
        for (GameObject* root : roots)
            if (DeliverTo(root, m)) return;
        Debug::LogWarning("Native message for " + m.object + "." + m.method + " dropped: no receiver");
    } catch (const std::exception& e) {
        // One failing receiver must not hold up the messages behind it.
        Debug::LogError("Native message for " + m.object + "." + m.method + " failed: " + e.what());
    }
}

}  // namespace

bool NativeMessages::Post(const std::string& object, const std::string& method, const std::string& message,
                          double delaySeconds) {
    {
        State& s = S();
        std::lock_guard<std::mutex> g(s.lock);
        if (s.pending.size() >= MAX_PENDING) {
            Debug::LogWarning("Native message for " + object + "." + method + " refused: too many waiting");
            return false;
        }
        s.pending.push_back({object, method, message, delaySeconds > 0 ? delaySeconds : 0, std::nullopt});
        // Another thread must not touch the runtime; the frame loop's thread installed the drain.
        if (s.mainThread != std::thread::id() && s.mainThread != std::this_thread::get_id()) return true;
    }
    EnsureInstalled();
    return true;
}

void NativeMessages::Drain() {
    if (!Runtime::HasCurrent()) return;
    const double now = Runtime::Current().unscaledTime();
    std::vector<Message> due;
    {
        State& s = S();
        std::lock_guard<std::mutex> g(s.lock);
        std::vector<Message> later;
        for (Message& m : s.pending) {
            if (!m.due) m.due = now + m.delay;
            if (*m.due <= now + 1e-9)
                due.push_back(std::move(m));
            else
                later.push_back(std::move(m));
        }
        s.pending = std::move(later);
    }
    // Outside the lock: a receiver may post again, and that message waits for the next drain.
    for (const Message& m : due) Deliver(m);
}

size_t NativeMessages::PendingCount() {
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    return s.pending.size();
}

void NativeMessages::EnsureInstalled() {
    if (!Runtime::HasCurrent()) return;
    Runtime& rt = Runtime::Current();
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    std::erase_if(s.installed, [](const auto& e) { return e.second.expired(); });
    for (const auto& e : s.installed)
        if (e.first == &rt) return;
    auto token = std::make_shared<int>(0);
    rt.AddHook(Runtime::Phase::Input, [token] { NativeMessages::Drain(); });
    s.installed.emplace_back(&rt, token);
    s.mainThread = std::this_thread::get_id();
}

void NativeMessages::Clear() {
    State& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.pending.clear();
}

}  // namespace engine::native
