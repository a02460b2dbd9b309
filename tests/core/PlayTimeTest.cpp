/*
 * Checks the play-time limit, which is a play period followed by a freeze period, stored as
 * 14-digit start times and lengths in seconds. GS::savePlayTime() writes both periods,
 * GS::ensureLoaded() reads them back, and the period queries compare them with the current clock.
 * The clock stands at 09:05:07.4 until a test moves it, so the expected texts can be worked out by
 * hand.
 */
#include "GSTestSupport.h"

#include "platform/Log.h"
#include "platform/PrefsTestSupport.h"

#include <filesystem>
#include <tuple>

using qm::Clock;
using qm::DateTime;
using qm::LogCapture;
using qm::LogLevel;
using qm::Prefs;

using PlayTime = FreshPlayer;

TEST_F(PlayTime, DateTimeTextIsFourteenDigits) {
    LogCapture log;
    // The fraction is dropped, not rounded: 7.999 seconds are written as 07, and reading the text
    // back gives the whole second.
    DateTime d = *DateTime::fromParts(2024, 3, 1, 9, 5, 7, 999000);
    EXPECT_EQ(GS::NowToString(d), "20240301090507");
    EXPECT_TRUE(log.has("NowToString: 20240301090507"));
    DateTime back = GS::StringToTime("20240301090507");
    EXPECT_EQ(back, *DateTime::fromParts(2024, 3, 1, 9, 5, 7));
    EXPECT_TRUE(log.has("Play Time saved: 2024-03-01 09:05:07"));
}

TEST_F(PlayTime, UnreadableDateTimeTextGivesNowWithTheRestLogged) {
    struct Case {
        const char* text;
        const char* rest;
    };
    // The logged rest is what was still unread when parsing stopped. In the 13-digit text, twelve
    // digits serve the parts from year to minute and a single "0" is left for the seconds; with
    // "2024ab..." the year is taken and the rest starts at "ab". If all 14 digits are numbers but
    // form no real moment, the whole text is logged.
    const Case cases[] = {
        {"", ""},
        {"2024", ""},
        {"2024030109050", "0"},
        {"2024ab0109050799", "ab0109050799"},
        {"20241301090507", "20241301090507"},   // month 13
        {"20230229090507", "20230229090507"},   // no 29 February in 2023
        {"20240301250507", "20240301250507"},   // hour 25
        {"x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Comparing with the current time for equality works because the clock is fixed and does
        // not run on between the two calls.
        EXPECT_EQ(GS::StringToTime(c.text), Clock::now());
        EXPECT_TRUE(log.has(LogLevel::Error, std::string("StringToTime has wrong format: ") + c.rest));
    }
}

TEST_F(PlayTime, SettingALimitStoresBothPeriods) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 10200, 1800, false);
    EXPECT_EQ(Prefs::GetInt("isSetPlayTime"), 1);
    EXPECT_EQ(Prefs::GetInt("timePlayTime"), 10200);
    EXPECT_EQ(Prefs::GetInt("timeFreezeTime"), 1800);
    EXPECT_EQ(Prefs::GetString("timeStartPlayTime"), "20240301090507");
    // The freeze period starts right after the play period: 2 h 50 min later.
    EXPECT_EQ(Prefs::GetString("timeStartFrezzeTime"), "20240301115507");
    EXPECT_EQ(Prefs::GetInt("dontAskSettime"), 0);

    GS::resetForTests();
    GS::ensureLoaded();
    EXPECT_TRUE(GS::isSetPlayTime);
    EXPECT_EQ(GS::secPlayTime, 10200);
    EXPECT_EQ(GS::secFreezeTime, 1800);
    // The start was set at 7.4 seconds, but the stored text has no fraction, so the loaded time is
    // the whole second.
    EXPECT_EQ(GS::DatetimeStartPlayTime, *DateTime::fromParts(2024, 3, 1, 9, 5, 7));
    EXPECT_EQ(GS::DatetimeStartFreezeTime, *DateTime::fromParts(2024, 3, 1, 11, 55, 7));
}

TEST_F(PlayTime, SwitchingTheLimitOffKeepsTheOldTimes) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 3600, 600, false);
    // A start stored again now would end in 17 instead of 07, so the unchanged text below proves
    // that switching off leaves it alone. The zero lengths passed with it are not stored either.
    Clock::advance(10);
    GS::savePlayTime(false, 0, 0, true);
    EXPECT_EQ(Prefs::GetInt("isSetPlayTime"), 0);
    EXPECT_EQ(Prefs::GetInt("dontAskSettime"), 1);
    EXPECT_EQ(Prefs::GetInt("timePlayTime"), 3600);
    EXPECT_EQ(Prefs::GetString("timeStartPlayTime"), "20240301090507");
}

TEST_F(PlayTime, PeriodsFollowTheClock) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 3600, 600, false);
    EXPECT_TRUE(GS::isInPlayTime());
    EXPECT_FALSE(GS::isInFreezeTime());
    Clock::advance(3600);
    EXPECT_TRUE(GS::isInPlayTime());  // the last instant still counts
    Clock::advance(0.5);
    EXPECT_FALSE(GS::isInPlayTime());
    EXPECT_TRUE(GS::isInFreezeTime());
    // This is 4200.5 seconds after the start, half a second beyond the end of the freeze period at
    // 3600 + 600.
    Clock::advance(600);
    EXPECT_FALSE(GS::isInFreezeTime());
    // A clock moved back before the start is outside both periods.
    Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 8, 0, 0));
    EXPECT_FALSE(GS::isInPlayTime());
    EXPECT_FALSE(GS::isInFreezeTime());
}

TEST_F(PlayTime, BattleEndingPastThePlayPeriodStartsTheFreezeThen) {
    GS::ensureLoaded();
    GS::savePlayTime(true, 600, 900, false);
    Clock::advance(300);
    GS::checkPlayTimeToResetFreezeTime();  // still playing: nothing moves
    EXPECT_EQ(Prefs::GetString("timeStartFrezzeTime"), "20240301091507");
    Clock::advance(420);  // the battle ran two minutes past the play period
    // At 300 + 420 = 720 seconds the play period of 600 is over by 120, so the start of the freeze
    // moves from 09:15:07 to the present 09:17:07. Without the move, two of its 15 minutes would
    // already have passed when the battle ends.
    GS::checkPlayTimeToResetFreezeTime();
    EXPECT_EQ(GS::DatetimeStartFreezeTime, Clock::now());
    EXPECT_EQ(Prefs::GetString("timeStartFrezzeTime"), "20240301091707");
    EXPECT_TRUE(GS::isInFreezeTime());
}

TEST_F(PlayTime, RemainingTimeCountsDownBelowTheLength) {
    GS::ensureLoaded();
    DateTime start = Clock::now();  // 09:05:07.4
    // With no time elapsed the text already stands one second below the length, so 3600 shows as
    // 00:59:59 and not as a full hour.
    EXPECT_EQ(GS::getRemainTimeString(start, 3600), "00:59:59");
    // This advances 3394.6 seconds and leaves 205.4, which shows as 3 * 60 + 25 whole seconds.
    Clock::advance(3600.0 - 0.4 - 3 * 60 - 25);
    EXPECT_EQ(GS::getRemainTimeString(start, 3600), "00:03:25");
    Clock::advance(60 * 4);
    EXPECT_EQ(GS::getRemainTimeString(start, 3600), "00:00:00");
    // With the clock before the start, the remaining time would exceed the length; the text shows
    // zeros instead, as it does after the end.
    Clock::setFixed(start.addSeconds(-30));
    EXPECT_EQ(GS::getRemainTimeString(start, 3600), "00:00:00");
    Clock::setFixed(start);
    EXPECT_EQ(GS::getRemainTimeString(start, 36000), "09:59:59");
}

TEST_F(PlayTime, UnreadableStoredStartCountsFromLoading) {
    Prefs::SetInt("isSetPlayTime", 1);
    Prefs::SetString("timeStartPlayTime", "yesterday");
    Prefs::SetString("timeStartFrezzeTime", "20240301100507");
    Prefs::SetInt("timePlayTime", 3600);
    Prefs::SetInt("timeFreezeTime", 1200);
    LogCapture log;
    GS::ensureLoaded();
    EXPECT_TRUE(log.has(LogLevel::Error, "StringToTime has wrong format: yesterday"));
    EXPECT_EQ(GS::DatetimeStartPlayTime, Clock::now());
    EXPECT_TRUE(GS::isInPlayTime());
    // The freeze start is parsed on its own, so it keeps its stored value although the play start
    // beside it was unreadable.
    EXPECT_EQ(GS::DatetimeStartFreezeTime, *DateTime::fromParts(2024, 3, 1, 10, 5, 7));
    EXPECT_TRUE(log.has("secFreezeTime: 1200"));
}

TEST_F(PlayTime, ACrashWhileStoringALimitKeepsTheOldLimitWhole) {
    // The game is killed after each write in turn: every time, the store
    // holds the old limit or the new one, never a mix of the two.
    const std::string dir = prefs_crash::freshDir("playtime");
    const std::string file = dir + "/prefs.db";
    // Opens the file as a new run would and returns the six parts of the limit as one comparable
    // value. The file is closed again because the run that is to be killed has to open it next.
    auto loadedLimit = [&] {
        Prefs::open(file);
        GS::resetForTests();
        GS::ensureLoaded();
        auto limit = std::make_tuple(GS::isSetPlayTime, GS::secPlayTime, GS::secFreezeTime,
                                     Prefs::GetString("timeStartPlayTime"), Prefs::GetString("timeStartFrezzeTime"),
                                     GS::dontAskSettime);
        Prefs::close();
        return limit;
    };
    Prefs::open(file);
    GS::resetForTests();
    GS::savePlayTime(true, 3600, 600, false);
    Prefs::close();
    const auto before = loadedLimit();
    // Makes sure that the old limit really reached the file. Two equally empty limits would
    // otherwise compare as equal in all the rounds below.
    ASSERT_EQ(std::get<1>(before), 3600);

    // A different day and hour make the new start times differ from the old ones, so a
    // half-written limit would show up in the texts as well as in the lengths.
    Clock::setFixed(*DateTime::fromParts(2024, 3, 2, 18, 0, 0));
    // In all seven rounds the old limit must come back complete, so none of these first writes may
    // make a part of the new one visible by itself.
    for (int writes = 1; writes <= 7; ++writes) {
        SCOPED_TRACE(writes);
        ASSERT_TRUE(prefs_crash::killedAfterWrites(file, writes, [] {
            GS::resetForTests();
            GS::ensureLoaded();
            GS::savePlayTime(true, 7200, 900, true);
        }));
        EXPECT_EQ(loadedLimit(), before);
    }
    std::filesystem::remove_all(dir);
    // The file is gone, so the fixture's cleanup gets an open store in memory again, as it had at
    // the start.
    Prefs::openInMemory();
}
