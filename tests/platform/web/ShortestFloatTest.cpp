// The browser build's number text must be the desktop's: a save written on
// one and read on the other, or a table exported by either, must not change.
#include "platform/web/ShortestFloat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

template <typename T>
std::string ours(T v) {
    char buffer[64];
    auto [end, ok] = qm::web::formatShortest(buffer, buffer + sizeof buffer, v);
    EXPECT_TRUE(ok);
    return {buffer, end};
}

TEST(ShortestFloat, WritesTheKnownTexts) {
    const std::pair<double, const char*> doubles[] = {
        {0.0, "0"},         {-0.0, "-0"},       {1.0, "1"},           {0.1, "0.1"},       {-2.5, "-2.5"},
        {100000.0, "1e+05"}, {123456.0, "123456"}, {1e-7, "1e-07"},     {0.001, "0.001"},   {1e300, "1e+300"},
        {1.0 / 3, "0.3333333333333333"},        {5e-324, "5e-324"},   {1e21, "1e+21"},    {12.5e3, "12500"},
    };
    for (auto [v, text] : doubles) EXPECT_EQ(ours(v), text) << text;
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"}, {1.0f / 3, "0.33333334"}, {3.4028235e38f, "3.4028235e+38"}, {16777216.f, "16777216"},
        {0.3f, "0.3"}, {1e-45f, "1e-45"},
    };
    for (auto [v, text] : floats) EXPECT_EQ(ours(v), text) << text;
}

TEST(ShortestFloat, ReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        int code;      // 0 read, 1 no number, 2 out of range
        size_t used;   // characters taken
        double value;  // when read
    };
    const Case cases[] = {
        {"2.5", 0, 3, 2.5},      {"-0.125x", 0, 6, -0.125}, {"1e3", 0, 3, 1000}, {"1e", 0, 1, 1},
        {".5", 0, 2, 0.5},       {"5.", 0, 2, 5},           {"+1", 1, 0, 0},     {" 1", 1, 0, 0},
        {"", 1, 0, 0},           {"-", 1, 0, 0},            {"e5", 1, 0, 0},     {"1e999", 2, 5, 0},
        {"1e-999", 2, 6, 0},     {"inf", 0, 3, HUGE_VAL},   {"-Infinity", 0, 9, -HUGE_VAL},
    };
    for (const Case& c : cases) {
        double v = 42;
        auto [end, code] = qm::web::parseFloating(c.text, c.text + std::strlen(c.text), v);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
        EXPECT_EQ(v, c.code == 0 ? c.value : 42) << c.text;
    }
    float f = 0;
    const char big[] = "1e39";  // fine for a double, too big for a float
    EXPECT_EQ(qm::web::parseFloating(big, big + 4, f).second, 2);
}

#ifndef __EMSCRIPTEN__
// Many values of every size against the desktop library's own to_chars.
TEST(ShortestFloat, MatchesTheDesktopLibraryOnManyValues) {
    std::mt19937_64 rng(20261224);
    auto check = [](auto v) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        ASSERT_EQ(ec, std::errc());
        const std::string want(buffer, end);
        ASSERT_EQ(ours(v), want);
        decltype(v) back{};
        auto [stop, code] = qm::web::parseFloating(want.data(), want.data() + want.size(), back);
        ASSERT_EQ(code, 0) << want;
        ASSERT_EQ(stop, want.data() + want.size()) << want;
        ASSERT_EQ(back, v) << want;
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) check(d);
        float f;
        const std::uint32_t fbits = static_cast<std::uint32_t>(bits >> 32);
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(f)) check(f);
        // Game-sized numbers: prices, seconds, positions with few decimals.
        check(static_cast<double>(static_cast<std::int64_t>(bits % 2000000) - 1000000) / 100.0);
        check(static_cast<float>(bits % 100000) / 64.0f);
    }
}
#endif

} // namespace
