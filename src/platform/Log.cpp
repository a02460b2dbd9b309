/*
 * Sends each log line first to standard error, unless echo is off, and then to the registered
 * sinks in the order they were added. Echo, the sinks and the next id live in one process-wide
 * state. A LogCapture is such a sink for exactly its own lifetime, and its queries scan the lines
 * it has stored.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace qm {
namespace {

struct LogState {
    bool echo = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState s;
    return s;
}

} // namespace

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.echo) {
        // The length is passed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    // A sink removed by an earlier one during this loop still gets this line, since the copy holds
    // it.
    for (auto& [id, sink] : sinks) sink(line);
}

void Log::setEcho(bool echo) { state().echo = echo; }

int Log::addSink(Sink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must remove it.
    sinkId_ = Log::addSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::removeSink(sinkId_); }

bool LogCapture::has(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::has(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::hasPrefix(std::string_view prefix) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return std::string_view(l.text).starts_with(prefix); });
}

bool LogCapture::hasPrefix(LogLevel level, std::string_view prefix) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && std::string_view(l.text).starts_with(prefix);
    });
}

} // namespace qm
