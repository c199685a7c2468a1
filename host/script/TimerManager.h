// script: the timer service of the script framework: every Interval seconds of game time it
// counts a tick on each running timer event and calls it. The socket client's connect timeout
// and the scripts' periodic work count these ticks.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Co.h"
#include "host/core/Manager.h"
#include "host/script/TimerInfo.h"

namespace lumen {

class TimerManager : public Manager {
public:
    float Interval() const { return mInterval; }
    void SetInterval(float seconds) { mInterval = seconds > 0 ? seconds : mInterval; }

    // (Re)starts ticking every `value` seconds.
    void StartTimer(float value);
    void StopTimer();
    bool running() const { return static_cast<bool>(mTask); }

    // An event added twice is ticked once.
    void AddTimerEvent(std::shared_ptr<TimerInfo> info);
    // Marks the event deleted; it leaves the list at the next tick.
    void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);
    size_t eventCount() const { return mEvents.size(); }

    // One tick of every event that is not stopped (also what the timer runs).
    void RunTimer();

protected:
    void Start() override;

private:
    engine::Co Tick();

    float mInterval = 1;
    std::vector<std::shared_ptr<TimerInfo>> mEvents;
    engine::CoHandle mTask;
};

}  // namespace lumen
