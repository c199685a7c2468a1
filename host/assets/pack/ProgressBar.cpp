/*
 * Draws one status line in place on a stream, going back over it with a carriage return. Start
 * sets the total and clears the count, each Step counts one item and redraws, and Finish draws the
 * full bar and ends the line. With drawing off, Step still counts but writes nothing.
 */
#include "host/assets/pack/ProgressBar.h"

#include <algorithm>

#include <unistd.h>

namespace lumen::pack {

ProgressBar::ProgressBar(std::FILE* stream, bool force)
    : mStream(stream), mEnabled(force || (stream && ::isatty(::fileno(stream)))) {}

void ProgressBar::Start(size_t total) {
    mTotal = total;
    mDone = 0;
}

std::string ProgressBar::Line(size_t done, size_t total, const std::string& label, size_t width) {
    // Held to the width, so extra steps past the total cannot wrap the unsigned dash count below.
    // 5 of 10 at width 30 fills 15, and a zero total shows as full.
    size_t filled = total ? std::min(width, done * width / total) : width;
    int percent = total ? static_cast<int>(std::min<size_t>(100, done * 100 / total)) : 100;
    std::string pct = std::to_string(percent);
    // Appended piece by piece: GCC 12 misreads `"text" + std::string` as an overlapping copy.
    std::string line = "[";
    line.append(filled, '#').append(width - filled, '-').append("] ");
    line.append(3 - std::min<size_t>(3, pct.size()), ' ').append(pct).append("% ");
    // Long labels are cut so the line never wraps on a narrow terminal.
    if (label.size() > 40)
        line.append("...").append(label, label.size() - 37);
    else
        line.append(label);
    return line;
}

void ProgressBar::Step(const std::string& label) {
    ++mDone;
    if (!mEnabled) return;
    std::string line = Line(mDone, mTotal, label);
    // Padding to 80 columns wipes what a longer label left behind.
    std::fprintf(mStream, "\r%-80s", line.c_str());
    std::fflush(mStream);
}

void ProgressBar::Finish() {
    if (!mEnabled) return;
    std::fprintf(mStream, "\r%-80s\n", Line(mTotal, mTotal, "done").c_str());
    std::fflush(mStream);
}

}  // namespace lumen::pack
