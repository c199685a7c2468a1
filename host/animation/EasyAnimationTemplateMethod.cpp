/*
 * Runs a timed animation as a coroutine and leaves the visible effect to virtual steps. Play
 * passes through TemplateMethod, which fires the start listeners and starts animationDrive; that
 * loop resets the object, advances animationNowTime and hands a normalised value to
 * PrimitiveOperation_UpDate. A natural end and Stop both finish in play_end, which settles the
 * final value and fires the end listeners. isPlaying guards the whole path, so a second Play
 * during a run does nothing.
 */
#include "host/animation/EasyAnimationTemplateMethod.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace EasyAnimationSpace {

using engine::Wait;

void EasyAnimationTemplateMethod::initAction() {
    engine::Transform* t = transform();
    initPostion = t->localPosition();
    initRotation = t->localEulerAngles();
    initScale = t->localScale();
}

void EasyAnimationTemplateMethod::Rese() {
    engine::Transform* t = transform();
    t->SetLocalScale(initScale);
    t->SetLocalEulerAngles(initRotation);
    t->SetLocalPosition(initPostion);
}

void EasyAnimationTemplateMethod::OnEnable() {
    // The initial pose is captured once, before anything moves the object. Capturing it on each
    // enable would take the end pose of an earlier run as the new start.
    if (!isInit) {
        initAction();
        Easy_Animation_Awake();
        isInit = true;
    }
    if (isAutoPlay) rPlay();
}

// Disabling counts as a stop: the object jumps to its final value and the end listeners run.
void EasyAnimationTemplateMethod::OnDisable() { Stop(); }

void EasyAnimationTemplateMethod::Play() {
    if (!isPlaying && gameObject() && gameObject()->activeInHierarchy()) TemplateMethod();
}

void EasyAnimationTemplateMethod::rPlay() {
    Rese();
    Play();
}

void EasyAnimationTemplateMethod::TemplateMethod() {
    // Set before the listeners run, because Stop does nothing while isPlaying is false.
    isPlaying = true;
    RunAll(start_Actions);
    if (!isPlaying) return;  // a start listener stopped it
    mTask = StartCoroutine(animationDrive());
}

void EasyAnimationTemplateMethod::Stop() {
    if (!isPlaying) return;
    StopCoroutine(mTask);
    mTask = {};
    play_end();
}

void EasyAnimationTemplateMethod::play_end() {
    // A plain run ends at 1, reverse alone at 0, there-and-back alone at 0, and both together at
    // 1, because that value runs 1, 0, 1. Equal flags therefore mean the end value.
    bool atEnd = isBack == isReverse;
    animationNowTime = atEnd ? animationTime : 0;
    PrimitiveOperation_UpDate(atEnd ? 1.0f : 0.0f);
    // Cleared before the end listeners run, so that one of them can call Play again.
    isPlaying = false;
    RunAll(end_Actions);
}

void EasyAnimationTemplateMethod::addListener(Listener e, PlayActionType type) {
    if (!e) return;
    (type == PlayActionType::On_End ? end_Actions : start_Actions).push_back(std::move(e));
}

void EasyAnimationTemplateMethod::removeListener(const Listener& e, PlayActionType type) {
    auto& list = type == PlayActionType::On_End ? end_Actions : start_Actions;
    auto it = std::find(list.begin(), list.end(), e);
    // Removes one entry per call; a listener added twice stays registered once.
    if (it != list.end()) list.erase(it);
}

void EasyAnimationTemplateMethod::RunAll(const std::vector<Listener>& list) {
    auto copy = list;  // a listener may add or remove listeners
    for (const auto& l : copy)
        if (l && *l) (*l)();
}

engine::Co EasyAnimationTemplateMethod::animationDrive() {
    for (;;) {
        // Pass start.
        Rese();
        PrimitiveOperation_Start();
        animationNowTime = 0;
        playSpeed = 1;
        PrimitiveOperation_UpDate(0);
        if (animationTime <= 0) {
            // No duration to run through: show the end value instead of dividing by zero.
            PrimitiveOperation_UpDate(getPlayValue(1, 1));
            // This wait also keeps a looping animation without duration from spinning forever
            // inside one frame.
            co_await Wait::NextFrame();
        } else {
            for (;;) {
                float t = animationNowTime / animationTime;
                bool going = PrimitiveOperation_UpDate(getPlayValue(t, 1));
                co_await Wait::NextFrame();
                if (!going) break;
                animationNowTime += engine::Time::deltaTime() * playSpeed;
                if (isBack && gameObject()->activeInHierarchy()) {
                    if (playSpeed > 0 && animationNowTime >= animationTime) {
                        // Turns round just short of the end, so the end test below does not finish
                        // the pass: a duration of 0.25 continues from 0.24, and the negative
                        // playSpeed then counts down to 0.
                        animationNowTime = animationTime - 0.01f;
                        playSpeed = -1;
                    } else if (playSpeed == -1 && animationNowTime <= 0) {
                        animationNowTime = 0;
                        co_await Wait::NextFrame();
                        break;
                    }
                } else if (playSpeed <= 0) {
                    // If isBack is switched off on the way back, time runs forward again and the
                    // pass can still reach its end.
                    playSpeed = 1;
                }
                if (animationNowTime >= animationTime) {
                    co_await Wait::NextFrame();
                    break;
                }
            }
        }
        // Pass end.
        if (isLoop) continue;
        // Dropped before play_end: an end listener may start a new run, whose handle must not be
        // overwritten.
        mTask = {};
        play_end();
        co_await Wait::NextFrame();
        co_return;
    }
}

}  // namespace EasyAnimationSpace
