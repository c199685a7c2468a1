// pack: a one-line progress bar on a terminal ("[#####-----]  50% ui_login.ab"); silent when the
// stream is not a terminal, so logs and tests see only the summary.
#pragma once
#include <cstdio>
#include <string>

namespace lumen::pack {

class ProgressBar {
public:
    // Draws only when `stream` is a terminal (or `force`).
    explicit ProgressBar(std::FILE* stream, bool force = false);
    void Start(size_t total);
    void Step(const std::string& label);
    void Finish();
    bool enabled() const { return mEnabled; }
    // The line drawn for `done` of `total` (without the leading carriage return).
    static std::string Line(size_t done, size_t total, const std::string& label, size_t width = 30);

private:
    std::FILE* mStream;
    bool mEnabled;
    size_t mTotal = 0;
    size_t mDone = 0;
};

}  // namespace lumen::pack
