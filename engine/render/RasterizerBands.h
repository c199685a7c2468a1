// render: a few long-lived threads that draw a frame's bands of rows, so a frame pays for waking
// them rather than for starting threads.
#pragma once
#include <functional>

namespace engine::render {

class RasterizerBands {
public:
    // Runs job(k) for every k in [0, count) on up to `threads` threads, the caller's included,
    // each taking the next band not yet taken; returns when all are done. One run at a time.
    static void Run(int count, int threads, const std::function<void(int)>& job);
};

}  // namespace engine::render
