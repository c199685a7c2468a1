// core: runs frames of a runtime at the application's target frame rate until a limit is reached
// or the application quits.
#pragma once
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"

namespace engine {

class FrameLoop {
public:
    struct Limits {
        std::optional<int> frames;      // stop after this many frames
        std::optional<double> seconds;  // stop once this much clock time has passed
    };

    FrameLoop(Runtime& runtime, Clock& clock) : mRuntime(runtime), mClock(clock) {}

    // The frame time: 1 / target frame rate, or 60 fps when none is set.
    static double FrameStep();
    // Runs until a limit or Application::Quit; answers the number of frames run.
    int Run(const Limits& limits);
    // Called before every frame (the window's event pump); answering false stops the loop.
    void SetBeforeFrame(std::function<bool()> fn) { mBeforeFrame = std::move(fn); }

private:
    Runtime& mRuntime;
    Clock& mClock;
    std::function<bool()> mBeforeFrame;
};

}  // namespace engine
