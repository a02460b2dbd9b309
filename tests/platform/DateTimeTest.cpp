/*
 * Checks that dates are validated when built from parts, that arithmetic carries through every
 * field down to microseconds, and that the clock can be frozen and moved by hand.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

using namespace qm;

TEST(DateTime, RejectsImpossibleDates) {
    EXPECT_TRUE(DateTime::fromParts(2024, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::fromParts(2024, 4, 31));
    EXPECT_FALSE(DateTime::fromParts(2024, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::fromParts(2024, 1, 1, 0, 60, 0));
    EXPECT_FALSE(DateTime::fromParts(0, 1, 1));
}

TEST(DateTime, ArithmeticCrossesDaysMonthsAndYears) {
    // 30.25 s plus 45.5 s is 75.75 s, which carries through minute, hour, day, month and year and
    // leaves 15.75 s.
    DateTime d = *DateTime::fromParts(2024, 12, 31, 23, 59, 30, 250000);
    DateTime later = d.addSeconds(45.5);
    EXPECT_EQ(later.year(), 2025);
    EXPECT_EQ(later.month(), 1);
    EXPECT_EQ(later.day(), 1);
    EXPECT_EQ(later.hour(), 0);
    EXPECT_EQ(later.minute(), 0);
    EXPECT_EQ(later.second(), 15);
    EXPECT_EQ(later.microsecond(), 750000);
    EXPECT_DOUBLE_EQ(later.secondsSince(d), 45.5);
    EXPECT_DOUBLE_EQ(d.secondsSince(later), -45.5);
    EXPECT_EQ(d.withoutFraction().microsecond(), 0);
    EXPECT_EQ(d.withoutFraction().second(), 30);
    EXPECT_EQ(d.toString(), "2024-12-31 23:59:30");
}

TEST(DateTime, BeforeTheEpochStillReadsBack) {
    DateTime d = *DateTime::fromParts(1969, 12, 31, 23, 59, 59, 500000);
    EXPECT_EQ(d.year(), 1969);
    EXPECT_EQ(d.second(), 59);
    EXPECT_EQ(d.microsecond(), 500000);
    // Half a second before 1970 is a negative time, so dropping the fraction must round down.
    // Rounding towards zero would land on midnight and read second 0.
    EXPECT_EQ(d.withoutFraction().second(), 59);
}

TEST(Clock, FixedClockAdvancesOnlyWhenTold) {
    DateTime at = *DateTime::fromParts(2024, 3, 1, 9, 5, 7);
    Clock::setFixed(at);
    EXPECT_EQ(Clock::now(), at);
    Clock::advance(60);
    EXPECT_EQ(Clock::now().minute(), 6);
    // The fixed time is shared by the whole process, so it has to be released before the test
    // ends.
    Clock::useSystem();
    EXPECT_FALSE(Clock::isFixed());
    EXPECT_GT(Clock::now().year(), 2000);
}
