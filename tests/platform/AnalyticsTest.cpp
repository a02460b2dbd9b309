// The local analytics file: one JSON line per event, rotated when it grows.
#include "UniqueName.h"
#include "platform/Analytics.h"

#include "platform/DateTime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qm;

// A missing file reads as no lines, while a line that is not valid JSON throws out of parse and
// fails the test, so callers also check that the lines are well formed.
std::vector<nlohmann::json> linesOf(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm-analytics-" + qmtest::uniqueSuffix() +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name would throw off the line counts below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Clock::setFixed(*DateTime::fromParts(2026, 12, 24, 9, 30, 5));
    }
    void TearDown() override {
        // The fixed time is shared by the whole process, so it is lifted before another test reads
        // the clock.
        Clock::useSystem();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(AnalyticsFile, EachEventIsOneLineWithItsTimeNameAndParameters) {
    JsonLinesAnalytics sink((dir / "analytics.jsonl").string());
    sink.logEvent("Win_L_01_03", {{"Type", "small"}});
    sink.logEvent("Start_L_01_04", {});
    const auto lines = linesOf(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2026-12-24 09:30:05");
    EXPECT_EQ(lines[0]["name"], "Win_L_01_03");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"Type", "small"}}));
    EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
}

TEST_F(AnalyticsFile, AFullFileMovesAsideAndANewOneStartsKeepingOnlyTheLastOld) {
    const fs::path file = dir / "analytics.jsonl";
    JsonLinesAnalytics sink(file.string(), 200);
    // Thirty lines are many times the 200 bytes, so the file moves aside more than once; only then
    // does the missing .2 file prove anything.
    for (int i = 0; i < 30; ++i) sink.logEvent("Event" + std::to_string(i), {{"n", std::to_string(i)}});
    ASSERT_TRUE(fs::exists(file));
    ASSERT_TRUE(fs::exists(dir / "analytics.jsonl.1"));
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.2"));
    // The extra 100 bytes leave room for one line that crosses the limit.
    EXPECT_LT(fs::file_size(file), 200u + 100u);
    // Nothing is lost between the two files' seam: the newest events are the last lines.
    const auto now = linesOf(file);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.back()["name"], "Event29");
    const auto before = linesOf(dir / "analytics.jsonl.1");
    ASSERT_FALSE(before.empty());
    // The last n of the old file plus one must be the first n of the new one, so an event dropped
    // or doubled at the move shows up.
    EXPECT_EQ(std::stoi(before.back()["params"]["n"].get<std::string>()) + 1,
              std::stoi(now.front()["params"]["n"].get<std::string>()));
}

TEST_F(AnalyticsFile, AnUnwritablePlaceOrABrokenNameNeverStopsTheGame) {
    JsonLinesAnalytics nowhere((dir / "missing" / "analytics.jsonl").string());
    EXPECT_NO_THROW(nowhere.logEvent("Start", {}));
    JsonLinesAnalytics sink((dir / "analytics.jsonl").string());
    // The two bytes are not valid UTF-8, on which the JSON library's dump throws by default; the
    // event must still become one line that parses.
    EXPECT_NO_THROW(sink.logEvent(std::string("Buy\xff\xfe"), {{"Level", "01_01"}}));
    EXPECT_EQ(linesOf(dir / "analytics.jsonl").size(), 1u);
}

} // namespace
