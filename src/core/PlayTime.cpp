// The play-time limiter's side of the global state: storing a chosen limit,
// loading it, and telling whether now is inside the play or the freeze period.
#include "core/GS.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

#include <cmath>
#include <cstdio>

using qm::Clock;
using qm::DateTime;
using qm::Log;
using qm::Prefs;

// Stores the choice in memory and in the preferences together. The freeze period is laid directly
// after the play period: with 1800 seconds of play and 600 of break, play runs from now to +1800
// and the freeze from there to +2400. Turning the limit off leaves the earlier times and lengths
// untouched, in memory and in storage; dontAsk is stored either way.
void GS::savePlayTime(bool isPlayTimeinput, int playTimeInput, int breakTimeInput, bool dontAsk) {
    ensureLoaded();
    // The limit's keys only make sense together: a crash keeps all or none.
    Prefs::Batch batch;
    isSetPlayTime = isPlayTimeinput;
    Prefs::SetInt(str_isSetPlayTime, isSetPlayTime ? 1 : 0);
    if (isSetPlayTime) {
        DatetimeStartPlayTime = Clock::now();
        timeStartPlayTime = NowToString(DatetimeStartPlayTime);
        Prefs::SetString(str_timeStartPlayTime, timeStartPlayTime);
        secPlayTime = playTimeInput;
        Prefs::SetInt(str_timePlayTime, secPlayTime);
        DatetimeStartFreezeTime = DatetimeStartPlayTime.addSeconds(playTimeInput);
        timeStartFreezeTime = NowToString(DatetimeStartFreezeTime);
        Prefs::SetString(str_timeStartFrezzeTime, timeStartFreezeTime);
        secFreezeTime = breakTimeInput;
        Prefs::SetInt(str_timeFrezzeTime, secFreezeTime);
    }
    dontAskSettime = dontAsk;
    Prefs::SetInt(str_dontAskSettime, dontAskSettime ? 1 : 0);
}

void GS::getPlayTime() {
    // The kind checks run before HasKey and the reads, so those see the keys after any mismatched
    // value has been dealt with. Four keys hold numbers, the two start times hold text.
    for (const std::string* key : {&str_isSetPlayTime, &str_timePlayTime, &str_timeFrezzeTime, &str_dontAskSettime})
        keepOtherKind(*key, true);
    for (const std::string* key : {&str_timeStartPlayTime, &str_timeStartFrezzeTime}) keepOtherKind(*key, false);
    // On a first run nothing is stored yet, so the switched-off state is written and becomes what
    // later loads find.
    if (!Prefs::HasKey(str_isSetPlayTime)) {
        savePlayTime(false, 0, 0, false);
        return;
    }
    isSetPlayTime = Prefs::GetInt(str_isSetPlayTime) == 1;
    // With the limit off, the stored times and lengths are not read and the fields keep their
    // current values.
    if (isSetPlayTime) {
        timeStartPlayTime = Prefs::GetString(str_timeStartPlayTime);
        timeStartFreezeTime = Prefs::GetString(str_timeStartFrezzeTime);
        DatetimeStartPlayTime = StringToTime(timeStartPlayTime);
        DatetimeStartFreezeTime = StringToTime(timeStartFreezeTime);
        secPlayTime = Prefs::GetInt(str_timePlayTime);
        secFreezeTime = Prefs::GetInt(str_timeFrezzeTime);
        Log::info("DatetimeStartPlayTime: " + DatetimeStartPlayTime.toString());
        Log::info("DatetimeStartFreezeTime: " + DatetimeStartFreezeTime.toString());
        Log::info("secPlayTime: " + std::to_string(secPlayTime));
        Log::info("secFreezeTime: " + std::to_string(secFreezeTime));
    }
    dontAskSettime = Prefs::GetInt(str_dontAskSettime) == 1;
}

namespace {
// Both ends count as inside: with a length of 600, exactly 600 seconds after the start is still
// true and 600.5 is false. A start later than now gives a negative distance and is outside, which
// also happens when the clock is set back.
bool inPeriod(const DateTime& start, int lengthSec) {
    double s = Clock::now().secondsSince(start);
    return s >= 0 && s <= lengthSec;
}
} // namespace

bool GS::isInPlayTime() {
    ensureLoaded();
    return inPeriod(DatetimeStartPlayTime, secPlayTime);
}

bool GS::isInFreezeTime() {
    ensureLoaded();
    return inPeriod(DatetimeStartFreezeTime, secFreezeTime);
}

// Moves the freeze start to now once the play period no longer holds, replacing the start
// savePlayTime() planned. Each further call outside the play period moves it again, so the break
// is counted from the latest call. Only the start is stored; the length stays as it was.
void GS::checkPlayTimeToResetFreezeTime() {
    ensureLoaded();
    if (isSetPlayTime && !isInPlayTime()) {
        DatetimeStartFreezeTime = Clock::now();
        timeStartFreezeTime = NowToString(DatetimeStartFreezeTime);
        Prefs::SetString(str_timeStartFrezzeTime, timeStartFreezeTime);
    }
}

// Fixed-width digits without separators, the form StringToTime() reads back: 5 March 2024,
// 07:08:09 becomes "20240305070809". Fractions of a second are dropped, so a reloaded start can
// lie up to a second before the one in memory.
std::string GS::NowToString(const DateTime& now) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d%02d%02d%02d%02d", now.year(), now.month(), now.day(), now.hour(),
                  now.minute(), now.second());
    std::string text = buf;
    Log::info("NowToString: " + text);
    return text;
}

// Text that cannot be read yields the current time instead of a failure, so a period loaded from a
// damaged value starts at loading. Characters after the fourteenth digit are ignored.
DateTime GS::StringToTime(const std::string& strInput) {
    // Four digits of year, then two each of month, day, hour, minute, second.
    static constexpr int widths[] = {4, 2, 2, 2, 2, 2};
    int values[6] = {};
    size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        const size_t w = static_cast<size_t>(widths[i]);
        // The width is tested before any character is read, which keeps the index below inside the
        // text; an empty text fails here on the year.
        bool ok = pos + w <= strInput.size();
        int v = 0;
        for (size_t k = 0; ok && k < w; ++k) {
            char c = strInput[pos + k];
            if (c < '0' || c > '9') ok = false;
            else v = v * 10 + (c - '0');
        }
        if (!ok) {
            // pos only advances past fields that were read, so it never exceeds the text's size
            // and substr() cannot throw. The log shows the text from the failing field on.
            Log::error("StringToTime has wrong format: " + strInput.substr(pos));
            return Clock::now();
        }
        values[i] = v;
        pos += w;
    }
    auto d = DateTime::fromParts(values[0], values[1], values[2], values[3], values[4], values[5]);
    if (!d) {
        // Every part read, but no such day or time: show the whole text.
        Log::error("StringToTime has wrong format: " + strInput);
        return Clock::now();
    }
    Log::info("Play Time saved: " + d->toString());
    return *d;
}

std::string GS::getRemainTimeString(const DateTime& timeStart, int timeLenghtSec) {
    // Dropping the fraction puts the end slightly early, so a countdown begun at 10:00:00.4 with
    // 600 seconds has 599.6 left and shows 00:09:59.
    DateTime end = timeStart.withoutFraction().addSeconds(timeLenghtSec);
    double left = end.secondsSince(Clock::now());
    long long s = static_cast<long long>(std::trunc(left));
    // Zeros stand for a finished period and also for one whose full length or more is still left,
    // such as a start in the future.
    if (s >= timeLenghtSec || s < 0) return "00:00:00";
    char buf[32];
    // Hours are not wrapped into days: 3725 seconds give 01:02:05 and 90000 give 25:00:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    return buf;
}
