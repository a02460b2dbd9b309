#pragma once
// The engine's log: plain, warning and error lines. Every line also goes to
// standard error unless muted; tests capture lines to assert exact texts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Stop echoing to standard error (tools that print their own output).
    static void setEcho(bool echo);

    using Sink = std::function<void(const LogLine&)>;
    // Adds a listener; returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects every log line written while it lives (nested captures all see lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line of the level (any level when omitted) equals text.
    bool has(std::string_view text) const;
    bool has(LogLevel level, std::string_view text) const;
    // True when some line starts with prefix.
    bool hasPrefix(std::string_view prefix) const;
    bool hasPrefix(LogLevel level, std::string_view prefix) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sinkId_;
};

const char* toString(LogLevel level);

} // namespace qm
