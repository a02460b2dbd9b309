#pragma once
// Where the game's analytics events go: a name and a few text parameters
// each. The game's own sink is a local, append-only JSON Lines file in the
// player's data directory ("analytics.jsonl": time, name, parameters),
// rotated at 1 MB; nothing is ever sent anywhere and nothing personal is
// written. Tests swap in a recorder.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qm {

using AnalyticsParams = std::map<std::string, std::string>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// Appends one line per event to `path`; when the file reaches `rotateBytes`
// it becomes "<path>.1" (the one before is dropped) and a new file starts.
class JsonLinesAnalytics : public AnalyticsService {
public:
    static constexpr long long kRotateBytes = 1024 * 1024;
    explicit JsonLinesAnalytics(std::string path, long long rotateBytes = kRotateBytes);
    void logEvent(const std::string& name, const AnalyticsParams& params) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    long long rotateBytes_;
};

// Drops every event.
class NullAnalytics : public AnalyticsService {
public:
    void logEvent(const std::string&, const AnalyticsParams&) override {}
};

// Keeps every event in memory, in order (tests).
class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    std::vector<Event> events;
    void logEvent(const std::string& name, const AnalyticsParams& params) override {
        events.push_back({name, params});
    }
};

namespace Analytics {
// The file sink in the data directory unless another service was set.
AnalyticsService& service();
void setService(std::shared_ptr<AnalyticsService> service);
// Back to the file sink (made again on next use).
void resetService();
// The events file of the data directory.
std::string defaultPath();
} // namespace Analytics

} // namespace qm
