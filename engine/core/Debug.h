// core: the engine log. Every message goes to the registered sinks (the player prints to
// standard output); tests capture it with LogCapture.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);
    // A message that already starts with its time stamp ("<stamp>: text"): sinks get it whole,
    // and the console prints it without a second stamp.
    static void WriteStamped(LogLevel level, const std::string& stampedMessage);

    // Sinks are called under one lock, so logging from a worker thread is safe.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    // The default sink prints to standard output; the player keeps it, tests usually mute it.
    static void SetStdoutEnabled(bool enabled);
    // Formats one message for a console: warnings and errors are marked on their first line.
    static std::string FormatForConsole(LogLevel level, const std::string& message);
    // When set (the player sets it), console lines without a stamp of their own get
    // "<stamp>: " in front, so every printed line has one form. Empty clears it.
    static void SetConsoleStamp(std::function<std::string()> stamp);
};

// Collects every log message while it lives.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    std::vector<std::string> Texts() const;
    // True when some message contains the text.
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    // Index of the first message at or after `from` containing the text, or -1.
    int Find(const std::string& text, int from = 0) const;
    void Clear();

private:
    int mToken;
    struct Store;
    Store* mStore;
};

}  // namespace engine
