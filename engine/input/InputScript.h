// input: a replay of timed pointer events and typed text from a text file, for scripted checks of
// screens (the player's --input). One event a line, '#' starts a comment:
//   TIME down X Y | move X Y | up X Y | click X Y | scroll DX DY | text "typed text" | key backspace|return
//   TIME gyro X Y Z   (the gyroscope's attitude from then on, as Euler angles in degrees)
// TIME is seconds of unscaled time since the start ("0.5"), or a frame number with "f" ("12f").
// X and Y are pixels from the top-left corner of the frame, as in a screenshot.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/Input.h"

namespace engine::input {

class InputScript {
public:
    struct Step {
        double time = 0;     // seconds, when !byFrame
        int frame = 0;       // frame number, when byFrame
        bool byFrame = false;
        enum class Kind { Pointer, Text, Scroll, Gyro } kind = Kind::Pointer;
        PointerAction action = PointerAction::Move;
        Vector2 topLeftPosition;  // as written in the file (the scroll amount for a scroll)
        std::string text;
        Vector3 euler;  // degrees, for a gyro step
        int line = 0;
    };

    // Throws std::runtime_error naming the line of a bad entry.
    static InputScript Parse(const std::string& text, const std::string& source = "input");
    static InputScript Load(const std::string& path);

    const std::vector<Step>& steps() const { return mSteps; }

    // Queues the steps that are due at the start of a frame: the frame number that is about to run
    // and the unscaled time it starts at. `screenHeight` turns top-left positions into the
    // bottom-left pixels of the input system. Answers how many steps were queued.
    int QueueDue(int frame, double time, int screenHeight);
    bool finished() const { return mNext >= mSteps.size(); }

private:
    std::vector<Step> mSteps;  // in file order; due steps are taken in that order
    size_t mNext = 0;
};

}  // namespace engine::input
