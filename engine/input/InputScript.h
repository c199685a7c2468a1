// input: a replay of timed pointer events and typed text from a text file, for scripted checks of
// screens (the player's --input). One event a line, '#' starts a comment:
//   TIME down X Y | move X Y | up X Y | click X Y | scroll DX DY | text "typed text" | key backspace|return
//   TIME gyro X Y Z   (the gyroscope's attitude from then on, as Euler angles in degrees)
//   TIME end          (the run ends once the frames before TIME have run: "70f end" plays 70)
//   wait [S] log TEXT | wait [S] active PATH
// TIME is seconds of unscaled time since the start ("0.5"), or a frame number with "f" ("12f").
// X and Y are pixels from the top-left corner of the frame, as in a screenshot.
// A wait line holds every later step until a log line containing TEXT has been written since the
// previous wait ended (since the start, for the first), or until the object at PATH (a name, or
// a path from a root as "Canvas/Panel") is active. TEXT and PATH are quoted or the
// rest of the line. TIMEs after a wait count from the frame in which it ended ("20f" is the 20th
// frame after it). A wait that lasts S seconds of real time (30 unless given) fails the run.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/Input.h"

namespace engine::input {

class InputScript {
public:
    struct Step {
        double time = 0;  // seconds, when !byFrame
        int frame = 0;    // frame number, when byFrame
        bool byFrame = false;
        enum class Kind { Pointer, Text, Key, Scroll, Gyro, WaitLog, WaitActive, End } kind = Kind::Pointer;
        PointerAction action = PointerAction::Move;
        Vector2 topLeftPosition;  // as written in the file (the scroll amount for a scroll)
        std::string text;         // typed text, or what a wait looks for
        double timeout = 0;       // seconds of real time, for a wait
        Vector3 euler;            // degrees, for a gyro step
        int line = 0;
    };

    // Throws std::runtime_error naming the line of a bad entry.
    static InputScript Parse(const std::string& text, const std::string& source = "input");
    static InputScript Load(const std::string& path);

    const std::vector<Step>& steps() const { return mSteps; }

    // The default time a wait may last.
    static constexpr double WAIT_SECONDS = 30;

    // Queues the steps that are due at the start of a frame: the frame number that is about to run
    // and the unscaled time it starts at. `screenHeight` turns top-left positions into the
    // bottom-left pixels of the input system. Answers how many steps were queued. `realNow` is
    // the real time in seconds that waits are timed by (a steady clock's, by default).
    int QueueDue(int frame, double time, int screenHeight, double realNow = -1);
    bool finished() const { return mNext >= mSteps.size(); }
    // An end step is due: the run should stop before the frame just asked about.
    bool ended() const { return mEnded; }
    // Whether QueueDue for this frame and time will end the replay: every step before its end
    // step is queued and the end is due (the frame before can then be the captured one).
    bool EndsAt(int frame, double time) const;
    // Why the replay cannot go on (a wait ran out of time), or empty.
    const std::string& failure() const { return mFailure; }
    // The wait that holds the replay now, as a sentence for the user ("" when none holds it).
    std::string Waiting() const;

    // Hands the replay one log line; safe from any thread (the log's sinks run on the writer's).
    void OnLog(const std::string& line);

private:
    bool WaitMet(const Step& s);
    void WatchNextWait();

    std::vector<Step> mSteps;  // in file order; due steps are taken in that order
    size_t mNext = 0;
    int mAnchorFrame = 0;    // the frame the last wait ended in; frame TIMEs count from it
    double mAnchorTime = 0;  // and the unscaled time after it
    double mWaitSince = -1;  // real time the current wait began, or -1
    bool mEnded = false;
    std::string mFailure;
    std::string mSource;
    // The log text the next wait looks for, and whether it has been seen; shared with the log's
    // writer threads.
    struct LogWatch;
    std::shared_ptr<LogWatch> mWatch;
};

}  // namespace engine::input
