/*
 * Writes each event as one JSON line at the end of a local file, renaming the file first once it
 * has grown to its limit. The service in use is made on first call and can be replaced or reset.
 */
#include "platform/Analytics.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace qm {

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, long long rotateBytes)
    : path_(std::move(path)), rotateBytes_(rotateBytes) {}

void JsonLinesAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    // No data directory means no path, and events are then dropped without a warning.
    if (path_.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto size = fs::file_size(path_, ec);
    // A file that does not exist yet sets ec, which simply means there is nothing to rotate.
    if (!ec && static_cast<long long>(size) >= rotateBytes_) {
        fs::rename(path_, path_ + ".1", ec);
        // After a failed rename the event is still written, to the old file.
        if (ec) Log::warning("Analytics: cannot rotate " + path_ + ": " + ec.message());
    }
    nlohmann::json line;
    line["time"] = Clock::now().withoutFraction().toString();
    line["name"] = name;
    // Set beforehand so an event without parameters is written with {} and not null.
    line["params"] = nlohmann::json::object();
    for (const auto& [k, v] : params) line["params"][k] = v;
    // Opened for each event and closed on return, so the line is handed over before the next
    // event.
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) {
        Log::warning("Analytics: cannot write " + path_);
        return;
    }
    // Texts that are not UTF-8 (a damaged name) are written with replacement marks.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

namespace Analytics {
namespace {
std::shared_ptr<AnalyticsService>& current() {
    static std::shared_ptr<AnalyticsService> s;
    return s;
}
} // namespace

std::string defaultPath() {
    const std::string dir = dataDirectory();
    return dir.empty() ? std::string() : dir + "/analytics.jsonl";
}

AnalyticsService& service() {
    if (!current()) current() = std::make_shared<JsonLinesAnalytics>(defaultPath());
    return *current();
}

void setService(std::shared_ptr<AnalyticsService> s) { current() = std::move(s); }
void resetService() { current().reset(); }

} // namespace Analytics
} // namespace qm
