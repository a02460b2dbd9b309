#pragma once
// A local date-time of the device, with microseconds, as the game's play-time
// limiter and logs see it. No time zone: all values are the device's local time.
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

class DateTime {
public:
    DateTime() = default;

    // Validates the calendar date and the time of day; none when impossible.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int microsecond = 0);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int microsecond() const;

    DateTime addSeconds(double seconds) const;
    // this − other, in seconds with fractions.
    double secondsSince(const DateTime& other) const;
    DateTime withoutFraction() const;

    // "2024-03-01 09:05:07" (for log lines).
    std::string toString() const;

    std::int64_t ticks() const { return micros_; }
    static DateTime fromTicks(std::int64_t micros) {
        DateTime d;
        d.micros_ = micros;
        return d;
    }

    auto operator<=>(const DateTime&) const = default;

private:
    struct Parts {
        int year, month, day, hour, minute, second, micro;
    };
    Parts parts() const;
    std::int64_t micros_ = 0;  // microseconds since 1970-01-01 00:00:00 local
};

// The device's clock, with a seam so tests can set the date-time.
class Clock {
public:
    static DateTime now();
    static void setFixed(DateTime at);   // now() returns this until advanced or reset
    static void advance(double seconds); // moves a fixed clock on
    static void useSystem();
    static bool isFixed();
};

} // namespace qm
