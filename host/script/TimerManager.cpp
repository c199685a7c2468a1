/*
 * Drives the timer events from one coroutine that waits the interval, then ticks the list.
 * Removing and stopping only set flags on the shared event; the list itself shrinks at the start
 * of the next tick. Starting first stops the running coroutine, so two never tick the same list.
 */
#include "host/script/TimerManager.h"

#include <algorithm>

#include "host/core/AppConst.h"

namespace lumen {

void TimerManager::Start() { StartTimer(static_cast<float>(AppConst::TimerInterval)); }

void TimerManager::StartTimer(float value) {
    StopTimer();
    SetInterval(value);
    mTask = StartCoroutine(Tick());
}

void TimerManager::StopTimer() {
    if (mTask) StopCoroutine(mTask);
    mTask = {};
}

engine::Co TimerManager::Tick() {
    while (true) {
        co_await engine::Wait::Seconds(mInterval);
        RunTimer();
    }
}

void TimerManager::AddTimerEvent(std::shared_ptr<TimerInfo> info) {
    if (!info) return;
    if (std::find(mEvents.begin(), mEvents.end(), info) == mEvents.end())
        mEvents.push_back(std::move(info));
    else
        info->delete_ = false;
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (info) info->delete_ = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (info) info->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (info) {
        info->delete_ = false;
        info->stop = false;
    }
}

void TimerManager::RunTimer() {
    std::erase_if(mEvents, [](const auto& e) { return e->delete_; });
    // A callback may add or remove events: it works on this tick's list.
    auto events = mEvents;
    for (auto& e : events) {
        // The flags are read again here, so an event that an earlier callback of this tick stopped
        // or deleted is skipped; one added meanwhile first ticks next time.
        if (e->stop || e->delete_) continue;
        ++e->tick;
        if (e->onTick) e->onTick(*e);
    }
}

}  // namespace lumen
