/*
 * Forwards timing queries and settings to the current Runtime. Without one, getters return neutral
 * values (0, a time scale of 1, a fixed step of 0.02) and setters do nothing. The real-time clock
 * needs no Runtime.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Set during static initialisation; realtimeSinceStartup counts from here on a monotonic clock, so
// the time scale doesn't affect it.
const auto gProcessStart = std::chrono::steady_clock::now();
Runtime* R() { return Runtime::HasCurrent() ? &Runtime::Current() : nullptr; }
}  // namespace

float Time::deltaTime() { return R() ? R()->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { return R() ? R()->unscaledDeltaTime() : 0.0f; }
float Time::time() { return R() ? static_cast<float>(R()->time()) : 0.0f; }
float Time::unscaledTime() { return R() ? static_cast<float>(R()->unscaledTime()) : 0.0f; }
float Time::fixedDeltaTime() { return R() ? R()->fixedDeltaTime() : 0.02f; }
void Time::SetFixedDeltaTime(float value) {
    if (R()) R()->SetFixedDeltaTime(value);
}
float Time::timeScale() { return R() ? R()->timeScale() : 1.0f; }
void Time::SetTimeScale(float value) {
    if (R()) R()->SetTimeScale(value);
}
int Time::frameCount() { return R() ? R()->frameCount() : 0; }
float Time::realtimeSinceStartup() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - gProcessStart).count();
}

}  // namespace engine
