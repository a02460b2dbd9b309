/*
 * Keeps a local date-time as one signed count of microseconds, so comparing and shifting are plain
 * integer work. Calendar fields are turned into that count once, with validation, and worked out
 * again from it on demand. The clock builds its values the same way from the system's local time,
 * unless the shared fixed state overrides it.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qm {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Rounds toward minus infinity, where C++ division rounds toward zero. For a = -1 and b =
// 1,000,000 the quotient 0 becomes -1, which leaves a remainder of 999,999 instead of a negative
// one.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

struct FixedClock {
    bool fixed = false;
    DateTime at;
};

FixedClock& fixedClock() {
    static FixedClock c;
    return c;
}

} // namespace

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            int microsecond) {
    using namespace std::chrono;
    if (year < 1 || year > 9999) return std::nullopt;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (microsecond < 0 || microsecond >= kMicrosPerSecond) return std::nullopt;
    std::int64_t days = sys_days{ymd}.time_since_epoch().count();
    DateTime d;
    d.micros_ = days * kMicrosPerDay +
                (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond + microsecond;
    return d;
}

// Flooring keeps the time of day non-negative before 1970: -1 microsecond gives day -1 and a rest
// of 86,399,999,999, which reads as 1969-12-31 23:59:59.999999.
DateTime::Parts DateTime::parts() const {
    using namespace std::chrono;
    std::int64_t days = floorDiv(micros_, kMicrosPerDay);
    std::int64_t rest = micros_ - days * kMicrosPerDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    std::int64_t secs = rest / kMicrosPerSecond;
    return Parts{static_cast<int>(ymd.year()),
                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())),
                 static_cast<int>(secs / 3600),
                 static_cast<int>(secs / 60 % 60),
                 static_cast<int>(secs % 60),
                 static_cast<int>(rest % kMicrosPerSecond)};
}

int DateTime::year() const { return parts().year; }
int DateTime::month() const { return parts().month; }
int DateTime::day() const { return parts().day; }
int DateTime::hour() const { return parts().hour; }
int DateTime::minute() const { return parts().minute; }
int DateTime::second() const { return parts().second; }
int DateTime::microsecond() const { return parts().micro; }

// Rounds to the nearest microsecond, so 0.1 adds exactly 100,000 ticks although a double cannot
// hold 0.1 exactly.
DateTime DateTime::addSeconds(double seconds) const {
    return fromTicks(micros_ + static_cast<std::int64_t>(std::llround(seconds * kMicrosPerSecond)));
}

double DateTime::secondsSince(const DateTime& other) const {
    // Subtracting as integers first keeps full precision; only the difference becomes a double.
    return static_cast<double>(micros_ - other.micros_) / kMicrosPerSecond;
}

DateTime DateTime::withoutFraction() const {
    return fromTicks(floorDiv(micros_, kMicrosPerSecond) * kMicrosPerSecond);
}

std::string DateTime::toString() const {
    Parts p = parts();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

DateTime Clock::now() {
    FixedClock& c = fixedClock();
    if (c.fixed) return c.at;
    using namespace std::chrono;
    auto tp = system_clock::now();
    std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // The broken-down local time stops at whole seconds, so the fraction is taken from the time
    // point itself.
    auto micro = duration_cast<microseconds>(tp.time_since_epoch()).count() % kMicrosPerSecond;
    if (micro < 0) micro += kMicrosPerSecond;
    // Leap seconds read as the last second of the minute.
    int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    auto d = DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                 sec, static_cast<int>(micro));
    // A date that fromParts refuses, such as a year above 9999, gives the default value,
    // 1970-01-01 00:00:00.
    return d ? *d : DateTime();
}

void Clock::setFixed(DateTime at) {
    fixedClock().fixed = true;
    fixedClock().at = at;
}

void Clock::advance(double seconds) {
    FixedClock& c = fixedClock();
    // On the running clock this first freezes the present moment; c refers to the same shared
    // state, so the next line sees it.
    if (!c.fixed) setFixed(now());
    c.at = c.at.addSeconds(seconds);
}

void Clock::useSystem() { fixedClock().fixed = false; }

bool Clock::isFixed() { return fixedClock().fixed; }

} // namespace qm
