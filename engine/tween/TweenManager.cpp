#include "engine/tween/TweenManager.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::tween {

// Held only by the runtime's hook: when the runtime is destroyed its hooks go with it, and so
// does this, which tells the manager that its tweens belonged to a runtime that is gone.
struct TweenManager::Attachment {
    TweenManager* manager;
    Runtime* runtime;
    int token = 0;
    ~Attachment() { manager->Clear(); }
};

TweenManager& TweenManager::Current() {
    // Never destroyed: a runtime that outlives the statics still finds it when its hooks go.
    static TweenManager& manager = *new TweenManager;
    Runtime& runtime = Runtime::Current();
    auto attached = manager.mAttachment.lock();
    if (!attached || attached->runtime != &runtime) {
        if (attached) attached->runtime->RemoveHook(attached->token);  // a nested runtime took over
        attached.reset();
        manager.AttachTo(runtime);
    }
    return manager;
}

void TweenManager::AttachTo(Runtime& runtime) {
    Clear();
    auto attachment = std::make_shared<Attachment>();
    attachment->manager = this;
    attachment->runtime = &runtime;
    mAttachment = attachment;
    attachment->token = runtime.AddHook(Runtime::Phase::AfterUpdate, [attachment] { attachment->manager->Update(); });
}

void TweenManager::Clear() {
    // Moved out first: destroying a tween's closures may run code that makes new tweens.
    auto old = std::move(mTweens);
    mTweens.clear();
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    tween->SetCreatedFrame(Time::frameCount());
    mTweens.push_back(std::move(tween));
}

void TweenManager::Update() {
    int frame = Time::frameCount();
    float dt = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    // A copy: callbacks may add tweens (they start next frame) or kill others.
    auto current = mTweens;
    for (auto& tween : current) {
        if (!tween->IsActive() || tween->createdFrame() == frame) continue;
        try {
            tween->Advance(tween->ignoreTimeScale() ? unscaled : dt);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in tween: ") + e.what());
            tween->Kill();
        } catch (...) {
            Debug::LogError("Exception in tween");
            tween->Kill();
        }
    }
    std::erase_if(mTweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

int TweenManager::Kill(ObjectId target, bool complete) {
    int count = 0;
    auto current = mTweens;
    for (auto& tween : current)
        if (tween->IsActive() && !target.IsNone() && tween->target() == target) {
            tween->Kill(complete);
            ++count;
        }
    std::erase_if(mTweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    auto current = mTweens;
    for (auto& tween : current)
        if (tween->IsActive()) {
            tween->Kill(complete);
            ++count;
        }
    std::erase_if(mTweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
    return count;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& t : mTweens)
        if (t->IsActive()) ++n;
    return n;
}

}  // namespace engine::tween
