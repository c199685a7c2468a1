// tween: one running animation of a value over a duration. Tweens are made by Tweens (To,
// ShakeRotation), start playing at once and are advanced by the runtime every frame; the start
// value is read when the tween first advances (after its delay), not when it is made.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Setters chain: Tweens::To(...)->SetEase(Ease::OutSine).OnComplete(done);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops < 0 repeats forever (the completion callback then never runs); 0 and 1 play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Advance on unscaled time (pauses and slow motion do not hold the tween).
    Tween& SetUpdate(bool ignoreTimeScale);
    // The tween is killed (without completing) once `target` is destroyed, and Tweens::Kill(target)
    // finds it.
    Tween& SetTarget(const Object* target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    void Play();
    // This library only plays forward; the same as Play.
    void PlayForward() { Play(); }
    void Pause();
    // Stops the tween for good. With `complete` it first jumps to the end and runs the
    // completion callback.
    void Kill(bool complete = false);
    // Jumps to the end value and finishes (completion callback, then kill). Endless loops ignore it.
    void Complete();

    bool IsActive() const { return mActive; }
    bool IsPlaying() const { return mActive && mPlaying; }
    bool IsComplete() const { return mComplete; }
    Ease ease() const { return mEase; }
    float duration() const { return mDuration; }
    float delay() const { return mDelay; }
    // Seconds played in the current loop.
    float Elapsed() const { return mPosition; }
    int CompletedLoops() const { return mLoopsDone; }
    bool ignoreTimeScale() const { return mIgnoreTimeScale; }
    ObjectId target() const { return mTarget; }
    bool HasTarget() const { return !mTarget.IsNone(); }

    // Called by the manager once per frame; answers false once the tween has finished or was
    // killed, so the manager drops it.
    bool Advance(float dt);
    // The frame in which the tween was made: it starts advancing with the next frame.
    int createdFrame() const { return mCreatedFrame; }
    void SetCreatedFrame(int frame) { mCreatedFrame = frame; }

protected:
    explicit Tween(float duration);
    // Reads the start value.
    virtual void Startup() = 0;
    // Writes the value at progress `t` (eased unless UsesEase() is false; 0 start, 1 end).
    virtual void Apply(float t) = 0;
    virtual bool UsesEase() const { return true; }

private:
    void EnsureStarted();
    void ApplyAt(float position, int loop);
    void Finish();
    void RunCallback(const std::function<void()>& callback);

    float mDuration;
    float mDelay = 0;
    float mDelayLeft = 0;
    float mPosition = 0;
    int mLoops = 1;
    int mLoopsDone = 0;
    LoopType mLoopType = LoopType::Restart;
    Ease mEase = Ease::Unset;
    bool mIgnoreTimeScale = false;
    bool mActive = true;
    bool mPlaying = true;
    bool mStarted = false;
    bool mComplete = false;
    int mCreatedFrame = 0;
    ObjectId mTarget;
    std::function<void()> mOnComplete;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnKill;
};

}  // namespace engine::tween
