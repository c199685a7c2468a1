// input: the pointer (mouse or touch), typed text and the device gyroscope, as the current frame
// sees them. The window, the input replay and tests queue events; the frame's input phase takes
// the queued events in, so everything that runs in a frame sees the same state.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Gyroscope.h"

namespace engine::input {

enum class PointerAction { Down, Move, Up };

// One pointer event; positions are screen pixels from the bottom-left corner.
struct PointerSample {
    PointerAction action = PointerAction::Move;
    Vector2 position;
};

class Input {
public:
    // The pointer position after this frame's events.
    static Vector2 mousePosition();
    // Button 0 is the one pointer (left mouse button or the touch); other buttons are never down.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // pressed during this frame
    static bool GetMouseButtonUp(int button);    // released during this frame
    // Text typed during this frame: characters in UTF-8, '\b' for backspace, '\n' for return.
    static const std::string& inputString();
    // Keys pressed during this frame that type no text ("r" with a modifier or outside a text
    // field's focus is still a key): lower-case names, "f5", "r".
    static bool GetKeyDown(const std::string& name);
    // Wheel (or two-finger) scrolling of this frame, in lines: y up, x right.
    static Vector2 mouseScrollDelta();
    // This frame's pointer events, in the order they happened (the event system walks them).
    static const std::vector<PointerSample>& pointerEvents();
    static Gyroscope& gyro();

    // Feeding: the events show in the next frame that starts after the call.
    static void QueuePointer(PointerAction action, Vector2 position);
    static void QueueText(const std::string& utf8);
    static void QueueScroll(Vector2 delta);
    static void QueueKey(const std::string& name);

    // Takes the queued events into the current frame; once per frame, later calls in the same
    // frame do nothing. The input phase of the runtime calls it (see EnsureInstalled).
    static void BeginFrame();
    // The frame BeginFrame took events in for last (-1 before the first).
    static int beganFrame();
    // Adds the input-phase step to the current runtime, once per runtime.
    static void EnsureInstalled();
    // Forgets every queued event and all pointer and gyroscope state (tests, a new run).
    static void Reset();
};

}  // namespace engine::input
