#include "engine/core/FrameLoop.h"

#include "engine/core/Application.h"

namespace engine {

double FrameLoop::FrameStep() {
    int fps = Application::targetFrameRate();
    return fps > 0 ? 1.0 / fps : 1.0 / 60.0;
}

int FrameLoop::Run(const Limits& limits) {
    int frames = 0;
    double start = mClock.Now();
    double last = start;
    double next = start;
    while (!Application::isQuitting()) {
        if (limits.frames && frames >= *limits.frames) break;
        if (limits.seconds && last - start >= *limits.seconds - 1e-9) break;
        if (mBeforeFrame && !mBeforeFrame()) break;
        // Frame rate may change while running (the entry component sets it).
        next += FrameStep();
        mClock.SleepUntil(next);
        double now = mClock.Now();
        if (now > next + 0.25) next = now;  // after a long stall, do not rush to catch up
        mRuntime.Tick(static_cast<float>(now - last));
        last = now;
        ++frames;
    }
    return frames;
}

}  // namespace engine
