// lumen: shows the latest script error over the game (message and traceback on a dark panel),
// in the window and in screenshots alike, until a click or tap dismisses it. A game whose
// script failed would otherwise sit black or frozen with the reason only in the log.
#pragma once
#include <string>

namespace lumen::player {

class ErrorOverlay {
public:
    // Listens for script errors and draws over every frame rendered while it lives.
    ErrorOverlay();
    ~ErrorOverlay();
    ErrorOverlay(const ErrorOverlay&) = delete;
    ErrorOverlay& operator=(const ErrorOverlay&) = delete;

    bool visible() const { return !mMessage.empty(); }
    // The text the panel shows (empty when hidden).
    std::string Text() const;
    void Dismiss();
    // Called once per frame: a pointer press dismisses a shown panel, unless the press came in
    // the frame of the latest error (a click whose handler failed would hide its own error).
    void CheckDismiss();

    // The most text lines the panel shows; a longer traceback is cut with a note.
    static constexpr int MAX_LINES = 40;

private:
    void Draw();
    int mListener = 0;
    std::string mMessage;
    int mCount = 0;  // errors since the panel was last dismissed
    int mErrorFrame = -1;
};

}  // namespace lumen::player
