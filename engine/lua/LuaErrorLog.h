// lua: the error log of a script state. An error raised again and again (the same fault every
// frame) is logged the first time, then as a count of its repeats at most every few seconds.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::lua {

class LuaErrorLog {
public:
    using Clock = std::chrono::steady_clock;
    // How often a repeating error's count is logged.
    static constexpr std::chrono::seconds REPEAT_INTERVAL{5};
    // Distinct errors remembered at once; the oldest is told and forgotten to make room.
    static constexpr size_t MAX_REMEMBERED = 32;

    ~LuaErrorLog();
    void Report(const std::string& text) { Report(text, Clock::now()); }
    void Report(const std::string& text, Clock::time_point now);
    // Logs the counts still held back.
    void Flush();

private:
    struct Seen {
        std::string text;
        Clock::time_point lastLogged;
        size_t repeats = 0;  // since lastLogged
    };
    static void LogRepeats(const Seen& seen);
    std::vector<Seen> mSeen;
};

}  // namespace engine::lua
