// script: one event of the timer service: counts its ticks and runs its callback at each one
// until it is stopped (held) or deleted (removed at the next tick).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace lumen {

class TimerInfo {
public:
    using Callback = std::function<void(TimerInfo&)>;

    explicit TimerInfo(std::string className, Callback onTick = {});

    std::string className;
    Callback onTick;
    int64_t tick = 0;
    bool stop = false;
    bool delete_ = false;
};

}  // namespace lumen
