// `quillmere-cli tables`: the real binary, its lines read back.
#include "CliRun.h"
#include "data/CsvJson.h"
#include "data/SkillData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Runs the tables command on two sets of tables: the shipped ones, and a fixture root whose Hero
// table has bad fields and whose Item table is missing or empty. Output is split into lines, and
// the rows among them are parsed as JSON. The shipped Skill rows are compared with what the loader
// linked into this test reads, so tool and game code must agree.
const std::string kFixtureRoot = QM_FIXTURES_DIR "/tables";

// getline drops the line ends, and a newline at the end of the text adds no empty entry, so the
// size is the number of lines printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

} // namespace

TEST(TablesCli, DumpPrintsEveryParsedRowThenTheLoadLog) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    CliRun r = runCliWith("", "tables dump Hero --assets '" + kFixtureRoot + "'");
    ASSERT_EQ(r.exitCode(), 0);
    std::vector<std::string> out = lines(r.out);
    ASSERT_EQ(out.size(), 3u + 9u);  // three rows, then one line per failed field

    // ordered_json keeps the keys as printed. Plain nlohmann::json would sort them by name, and
    // the checks by position below would mean nothing.
    auto first = nlohmann::ordered_json::parse(out[0]);
    std::vector<std::string> keys;
    for (auto& [key, value] : first.items()) keys.push_back(key);
    ASSERT_EQ(keys.size(), 19u);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys[13], "atkSpeed");
    EXPECT_EQ(keys.back(), "bones");
    EXPECT_EQ(first["atkPower"], 0);        // "strong" failed and kept its default
    EXPECT_EQ(first["atkSpeed"], 1.5);      // 15 tenths
    EXPECT_EQ(first["skillper"], 0.25);     // 25 percent
    EXPECT_EQ(out[3], "warning: Input string was not in a correct format.");
    EXPECT_EQ(out.back(), "warning: Index was outside the bounds of the array.");
}

TEST(TablesCli, DumpShowsWhatTheLoaderReads) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    CliRun r = runCliWith("", "tables dump Skill");
    ASSERT_EQ(r.exitCode(), 0);
    std::vector<std::string> out = lines(r.out);
    // The same table loaded in this process. Equal sizes prove that each line is a row, which lets
    // the loop pair them by index.
    const std::vector<Skill>& rows = SkillData::Instance().SkillList;
    ASSERT_EQ(out.size(), rows.size());  // and no log lines
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(out[i]);
        EXPECT_EQ(nlohmann::ordered_json::parse(out[i]), csv::toJson(rows[i]));
    }
}

TEST(TablesCli, CheckPassesTheShippedTablesAndListsTheProblemsOfOthers) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    EXPECT_EQ(runCliWith("", "tables check").exitCode(), 0);

    CliRun r = runCliWith("", "tables check --assets '" + kFixtureRoot + "'");
    EXPECT_EQ(r.exitCode(), 1);
    std::vector<std::string> out = lines(r.out);
    // Searches for the whole line at any position, so the order in which the tables are checked
    // does not matter here.
    auto has = [&](const std::string& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
    EXPECT_TRUE(has("Hero line 2, atkPower: Input string was not in a correct format.")) << r.out;
    EXPECT_TRUE(has("Item: the table is missing or empty")) << r.out;
    ASSERT_FALSE(out.empty());
    // The last line is the summary and every line before it is one problem, hence size minus one.
    // The assertion above keeps back() and the subtraction off an empty list.
    EXPECT_EQ(out.back(), "tables check: " + std::to_string(out.size() - 1) + " problems.");
}

TEST(TablesCli, RefusesUnknownTablesAndArguments) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    // Covers a missing subcommand, a missing table name, an unknown table, an unknown option and
    // an option without its value. Each must exit with 2 and print nothing on standard output.
    for (const char* args : {"tables", "tables dump", "tables dump Goblin", "tables check --fast", "tables dump Hero --assets"}) {
        SCOPED_TRACE(args);
        CliRun r = runCliWith("", args);
        EXPECT_EQ(r.exitCode(), 2);
        EXPECT_EQ(r.out, "");
    }
}
