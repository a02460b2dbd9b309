/*
 * Checks parseFloat against a table of accepted and refused texts, then the message it leaves in a
 * ParseError.
 */
#include "platform/Parse.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qm;

TEST(ParseFloat, AcceptsPointDecimalsWithWhiteSpaceAndSign) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // A refusal is an empty optional, which keeps "" apart from "0". The accepted values are all
    // exact in binary, so they can be compared without a tolerance.
    const Case cases[] = {
        {"15", 15.0f},       {" 2.5\r", 2.5f},    {"\t-0.25 ", -0.25f}, {"+7", 7.0f},
        {".5", 0.5f},        {"5.", 5.0f},        {"1e3", 1000.0f},     {"2.5E-1", 0.25f},
        {"0", 0.0f},         {"", std::nullopt},  {" \r", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt}, {"1e", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}, {"12abc", std::nullopt},
        {"1 2", std::nullopt}, {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFloat(c.text), c.expected);
    }
}

TEST(ParseFloat, DescribesTheFailure) {
    ParseError e;
    EXPECT_FALSE(parseFloat("x", &e));
    EXPECT_EQ(e.description, "Input string was not in a correct format.");
    // Well formed, but beyond the largest float of about 3.4e38, so the message speaks of range,
    // not format.
    EXPECT_FALSE(parseFloat("1e60", &e));
    EXPECT_EQ(e.description, "Value was either too large or too small for a Single.");
}
