// tween: the list of live tweens of the current runtime, advanced once per frame by a runtime hook
// (after Update). It attaches itself to the runtime on first use and forgets its tweens when
// that runtime goes away.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Runtime;
}

namespace engine::tween {

class TweenManager {
public:
    // The manager of the current runtime; throws std::logic_error when no runtime runs.
    static TweenManager& Current();

    void Add(std::shared_ptr<Tween> tween);
    // One frame: every tween made before this frame advances by the frame's delta time.
    void Update();
    // Kills the live tweens with that target / all live tweens; answers how many.
    int Kill(ObjectId target, bool complete);
    int KillAll(bool complete);
    size_t ActiveCount() const;
    const std::vector<std::shared_ptr<Tween>>& tweens() const { return mTweens; }

private:
    struct Attachment;
    void AttachTo(Runtime& runtime);
    void Clear();

    std::vector<std::shared_ptr<Tween>> mTweens;
    std::weak_ptr<Attachment> mAttachment;
};

}  // namespace engine::tween
