/*
 * Logs a new error text at once and counts later reports of the same text in mSeen. A held count
 * goes out when a report arrives at least REPEAT_INTERVAL after the last logging, when its entry
 * is evicted, or on Flush, which the destructor also runs.
 */
#include "engine/lua/LuaErrorLog.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine::lua {

LuaErrorLog::~LuaErrorLog() { Flush(); }

void LuaErrorLog::Report(const std::string& text, Clock::time_point now) {
    auto it = std::find_if(mSeen.begin(), mSeen.end(), [&](const Seen& s) { return s.text == text; });
    if (it == mSeen.end()) {
        Debug::LogError(text);
        if (mSeen.size() >= MAX_REMEMBERED) {
            auto oldest = std::min_element(mSeen.begin(), mSeen.end(),
                                           [](const Seen& a, const Seen& b) { return a.lastLogged < b.lastLogged; });
            // The held count would be lost with the entry, so it is logged before the erase.
            if (oldest->repeats) LogRepeats(*oldest);
            mSeen.erase(oldest);
        }
        mSeen.push_back(Seen{text, now, 0});
        return;
    }
    ++it->repeats;
    // Reports at 0, 1, 2 and 5 seconds log the text at 0 and "repeated 3 times" at 5.
    if (now - it->lastLogged >= REPEAT_INTERVAL) {
        LogRepeats(*it);
        it->repeats = 0;
        it->lastLogged = now;
    }
}

void LuaErrorLog::Flush() {
    for (Seen& s : mSeen) {
        if (s.repeats) LogRepeats(s);
        s.repeats = 0;
    }
}

void LuaErrorLog::LogRepeats(const Seen& seen) {
    // The first line names the error; its traceback was logged the first time.
    std::string head = seen.text.substr(0, seen.text.find('\n'));
    Debug::LogError(head + " … repeated " + std::to_string(seen.repeats) + " times");
}

}  // namespace engine::lua
