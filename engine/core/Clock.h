// core: where frame time comes from. The player paces real frames with the real clock; headless
// runs and tests use the manual clock, which advances exactly one step per frame and never sleeps.
#pragma once

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() = 0;
    // Waits until Now() reaches `t` (the manual clock jumps there).
    virtual void SleepUntil(double t) = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double Now() override;
    void SleepUntil(double t) override;

private:
    double mOrigin;
};

class ManualClock : public Clock {
public:
    double Now() override { return mNow; }
    void SleepUntil(double t) override {
        if (t > mNow) mNow = t;
    }
    void Advance(double dt) { mNow += dt; }

private:
    double mNow = 0;
};

}  // namespace engine
