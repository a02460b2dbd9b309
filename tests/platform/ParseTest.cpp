/*
 * Checks which texts parseInt32 takes, up to both ends of the int range, and how it describes a
 * refusal.
 */
#include "platform/Parse.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qm;

TEST(ParseInt32, AcceptsWhiteSpaceAndSignOnly) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // 2147483647 is the last value taken; one more is refused, not wrapped to a negative. Leading
    // zeros stay decimal.
    const Case cases[] = {
        {"12", 12},         {" 12\r", 12},     {"+5", 5},      {"-5", -5},   {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt},
        {"12abc", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"--1", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInt32(c.text), c.expected);
    }
}

TEST(ParseInt32, DescribesTheFailure) {
    ParseError e;
    EXPECT_FALSE(parseInt32("x", &e));
    EXPECT_EQ(e.description, "Input string was not in a correct format.");
    // This is 2 to the power 32, which would wrap to 0 in 32 bits; it must be reported as out of
    // range.
    EXPECT_FALSE(parseInt32("4294967296", &e));
    EXPECT_EQ(e.description, "Value was either too large or too small for an Int32.");
}
