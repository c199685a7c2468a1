/*
 * Carries a tween through delay, start, loops and its end. Advance uses up the delay, has Startup
 * run once, and turns the position within the loop into progress for the derived class's Apply.
 * Kill and Finish clear mActive and nothing here sets it again, so it has to be checked anew after
 * steps that may run callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine::tween {

Tween::Tween(float duration) : mDuration(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease) {
    mEase = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    mDelay = std::max(0.0f, seconds);
    // Once the tween has started, a new delay no longer holds it back.
    if (!mStarted) mDelayLeft = mDelay;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    mLoops = loops < 0 ? -1 : std::max(1, loops);
    mLoopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    mIgnoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // Keeps the id rather than the pointer, so Advance can tell when the target no longer exists.
    mTarget = target ? target->GetInstanceID() : ObjectId{};
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    mOnComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    mOnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    mOnKill = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (mActive) mPlaying = true;
}

void Tween::Pause() {
    if (mActive) mPlaying = false;
}

void Tween::Kill(bool complete) {
    if (!mActive) return;
    // An endless tween has no end to jump to, so it is just stopped.
    if (complete && mLoops >= 0) {
        Complete();
        return;
    }
    // Cleared before the callback, so a Kill from inside it returns at once.
    mActive = false;
    mPlaying = false;
    // Keep the tween alive through its own callback even if the caller held the last reference.
    auto self = weak_from_this().lock();
    RunCallback(mOnKill);
}

void Tween::Complete() {
    if (!mActive || mLoops < 0) return;
    // A tween still in its delay has to read its start values before it can be put at its end.
    EnsureStarted();
    mLoopsDone = mLoops;
    // The last loop's index decides where a yoyo rests: with 2 loops it is 1, played backwards, so
    // progress ends at 0.
    ApplyAt(mDuration, mLoops - 1);
    Finish();
}

void Tween::EnsureStarted() {
    if (mStarted) return;
    mStarted = true;
    mDelayLeft = 0;
    Startup();
}

void Tween::ApplyAt(float position, int loop) {
    float t = mDuration > 0 ? std::clamp(position / mDuration, 0.0f, 1.0f) : 1.0f;
    // A yoyo plays every second loop backwards, through the same curve.
    if (mLoopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    Apply(UsesEase() ? Easing::Evaluate(mEase, t) : t);
    RunCallback(mOnUpdate);
}

void Tween::Finish() {
    // Keeps the tween alive between the two callbacks, should the first drop the last reference.
    auto self = weak_from_this().lock();
    mComplete = true;
    mActive = false;
    mPlaying = false;
    RunCallback(mOnComplete);
    RunCallback(mOnKill);
}

void Tween::RunCallback(const std::function<void()>& callback) {
    if (!callback) return;
    // A callback may replace itself (OnComplete inside OnComplete): call a copy.
    auto copy = callback;
    copy();
}

bool Tween::Advance(float dt) {
    if (!mActive) return false;
    if (HasTarget() && !Object::Resolve(mTarget)) {
        Kill();
        return false;
    }
    if (!mPlaying) return true;
    if (!mStarted && mDelayLeft > 0) {
        mDelayLeft -= dt;
        if (mDelayLeft > 0) return true;
        // Time beyond the delay counts as play time: 0.1 left and a step of 0.25 give 0.15.
        dt = -mDelayLeft;
        mDelayLeft = 0;
    }
    EnsureStarted();
    if (!mActive) return false;  // the start read killed it
    mPosition += dt;
    // One frame may finish several short loops; a zero-length loop ends one loop per frame.
    while (mPosition >= mDuration) {
        int loop = mLoopsDone;
        ++mLoopsDone;
        if (mLoops >= 0 && mLoopsDone >= mLoops) {
            mPosition = mDuration;
            ApplyAt(mDuration, loop);
            // OnUpdate may have killed the tween; going on to Finish would run OnKill a second
            // time.
            if (!mActive) return false;
            Finish();
            return false;
        }
        if (mDuration <= 0) {
            ApplyAt(0, loop);
            return mActive;
        }
        // The remainder carries over: at duration 0.5, position 1.25 passes two loops and goes on
        // at 0.25 in the third. The loops passed get no Apply of their own.
        mPosition -= mDuration;
    }
    ApplyAt(mPosition, mLoopsDone);
    return mActive;
}

}  // namespace engine::tween
