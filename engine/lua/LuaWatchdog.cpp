/*
 * Ends the process when a script call overruns its allowance in code that cannot be interrupted. A
 * single background thread wakes periodically and compares the start time of each registered watch
 * with the clock. Enable only records the wish and the exit status; StartThread creates the
 * thread.
 */
#include "engine/lua/LuaWatchdog.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace engine::lua {
namespace {

// How often the watchdog looks; a stuck call is ended within this much of its allowance.
constexpr std::chrono::milliseconds PERIOD{250};

// The mutex guards the plain fields; the atomic `on` can be read without it.
struct Dog {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::shared_ptr<LuaWatchdog::Watch>> watches;
    std::thread thread;
    bool stop = false;
    std::atomic<bool> on{false};
    int exitStatus = 70;

    ~Dog() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        // The lock is released before joining, since Run needs the mutex to leave its wait.
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        // The wait yields false on a timeout, which runs a scan, and true once stop is set, which
        // ends the loop.
        while (!wake.wait_for(lock, PERIOD, [this] { return stop; })) {
            int64_t now = LuaWatchdog::NowNs();
            for (const auto& w : watches) {
                int64_t started = w->startedNs.load();
                int64_t allowed = w->allowedNs.load();
                // Zero in either field means nothing to time. With 2 s allowed, 2.1 s elapsed ends
                // the process and exactly 2 s does not.
                if (!started || !allowed || now - started <= allowed) continue;
                // The stuck thread holds whatever the log needs; write straight to stderr.
                char line[256];
                int n = std::snprintf(line, sizeof line,
                                      "[Error] A script call has run for %.1f s, past its time limit of %g s, in code that "
                                      "cannot be interrupted; ending the player\n",
                                      static_cast<double>(now - started) / 1e9, w->limitSeconds.load());
                // snprintf returns the untruncated length, so the count is capped at 255.
                if (n > 0) (void)!::write(2, line, static_cast<size_t>(std::min<int>(n, sizeof line - 1)));
                // Skips static destructors; ~Dog would otherwise wait for this very thread.
                std::_Exit(exitStatus);
            }
        }
    }
};

Dog& TheDog() {
    static Dog dog;
    return dog;
}

}  // namespace

void LuaWatchdog::Enable(int exitStatus) {
    Dog& dog = TheDog();
    std::lock_guard lock(dog.mutex);
    dog.exitStatus = exitStatus;
    dog.on = true;
    if (!dog.thread.joinable()) sUnarmed = true;
}

void LuaWatchdog::StartThread() {
    Dog& dog = TheDog();
    std::lock_guard lock(dog.mutex);
    // Tested under the lock, so concurrent callers start one thread.
    if (dog.on && !dog.thread.joinable()) dog.thread = std::thread([&dog] { dog.Run(); });
    sUnarmed = false;
}

bool LuaWatchdog::enabled() { return TheDog().on.load(); }

std::shared_ptr<LuaWatchdog::Watch> LuaWatchdog::Add() {
    auto w = std::make_shared<Watch>();
    Dog& dog = TheDog();
    std::lock_guard lock(dog.mutex);
    dog.watches.push_back(w);
    return w;
}

void LuaWatchdog::Remove(const std::shared_ptr<Watch>& watch) {
    Dog& dog = TheDog();
    std::lock_guard lock(dog.mutex);
    dog.watches.erase(std::remove(dog.watches.begin(), dog.watches.end(), watch), dog.watches.end());
}

// A steady clock, so changes to the system time cannot trigger a timeout.
int64_t LuaWatchdog::NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine::lua
