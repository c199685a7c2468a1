/*
 * Passes each message to the console and to the registered sinks under one process-wide lock, so
 * lines from different threads stay whole and in one order. The console line gets a level mark and
 * an optional stamp, while sinks receive the text as it came in. LogCapture registers such a sink
 * and collects the entries in a store that can be searched.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Every line of a message gets `head` in front, so the continuation lines of a long message
// (a path, a configuration dump, a traceback) read like any other line.
std::string PrefixLines(const std::string& head, const std::string& text) {
    // Head "T: " and text "a\nb" give "T: a\nT: b".
    std::string out = head;
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') out += head;
    }
    return out;
}

struct LogState {
    std::mutex lock;
    std::map<int, Debug::Sink> sinks;
    int nextToken = 1;
    bool stdoutEnabled = true;
    std::function<std::string()> stamp;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may happen at exit
    return *state;
}

}  // namespace

std::string Debug::FormatForConsole(LogLevel level, const std::string& message) {
    switch (level) {
        case LogLevel::Warning: return "[Warning] " + message;
        case LogLevel::Error: return "[Error] " + message;
        default: return message;
    }
}

void Debug::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.stdoutEnabled) {
        std::string line = FormatForConsole(level, message);
        // The stamp function runs with the lock held, so it must not log itself.
        if (s.stamp) line = PrefixLines(s.stamp() + ": ", line);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
        // Flushed per message, so what was logged before a crash is already out of the buffer.
        std::fflush(stdout);
    }
    // Sinks run in the order they were added, with the lock held: one that logs, or adds or
    // removes a sink, would block on the non-recursive mutex.
    for (auto& [token, sink] : s.sinks) sink(level, message);
}

void Debug::WriteStamped(LogLevel level, const std::string& stampedMessage) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.stdoutEnabled) {
        // The mark goes after the stamp, where it stands in every other line.
        auto colon = stampedMessage.find(": ");
        // "12:00: disk full" as an error splits after "12:00: " and prints "12:00: [Error] disk
        // full". Without ": " the head is empty and the mark comes first.
        std::string head = colon == std::string::npos ? std::string() : stampedMessage.substr(0, colon + 2);
        std::string line = FormatForConsole(level, stampedMessage.substr(head.size()));
        // Continuation lines repeat the head only when a console stamp is set, which matches
        // Write.
        line = s.stamp ? PrefixLines(head, line) : head + line;
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    for (auto& [token, sink] : s.sinks) sink(level, stampedMessage);
}

void Debug::SetConsoleStamp(std::function<std::string()> stamp) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // An empty function turns stamping off.
    s.stamp = std::move(stamp);
}

void Debug::Log(const std::string& message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(const std::string& message) { Write(LogLevel::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogLevel::Error, message); }

int Debug::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Tokens are not reused, so removing an old one twice cannot hit a newer sink.
    int token = s.nextToken++;
    s.sinks[token] = std::move(sink);
    return token;
}

void Debug::RemoveSink(int token) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.sinks.erase(token);
}

void Debug::SetStdoutEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.stdoutEnabled = enabled;
}

// Has a lock of its own: a write takes the log lock and then this one, while the readers take only
// this one.
struct LogCapture::Store {
    mutable std::mutex lock;
    std::vector<Entry> entries;
};

LogCapture::LogCapture() : mStore(new Store()) {
    Store* store = mStore;
    mToken = Debug::AddSink([store](LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> guard(store->lock);
        store->entries.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete: taking the log lock waits for a write in progress, and
    // afterwards no sink points at the store.
    Debug::RemoveSink(mToken);
    delete mStore;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard<std::mutex> guard(mStore->lock);
    // Returns a copy made under the lock, so callers can walk it while other threads log.
    return mStore->entries;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& e : Entries()) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(const std::string& text) const { return Find(text) >= 0; }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    for (auto& e : Entries())
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

// Returns the index of the first match at or after `from`, or -1. Searching again from the result
// plus 1 shows whether one message followed another; a negative `from` counts as 0.
int LogCapture::Find(const std::string& text, int from) const {
    auto entries = Entries();
    for (int i = std::max(0, from); i < static_cast<int>(entries.size()); ++i)
        if (entries[i].text.find(text) != std::string::npos) return i;
    return -1;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> guard(mStore->lock);
    // Later entries are numbered from 0 again, so indexes from earlier searches no longer apply.
    mStore->entries.clear();
}

}  // namespace engine
