/*
 * Measures real time from the clock's construction on the steady clock, so a change of the system
 * time neither jumps frame time nor stretches a sleep.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
double SteadySeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

RealClock::RealClock() : mOrigin(SteadySeconds()) {}

double RealClock::Now() { return SteadySeconds() - mOrigin; }

void RealClock::SleepUntil(double t) {
    double wait = t - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
