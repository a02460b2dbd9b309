// `quillmere-cli analytics tail`, run as a person would, on a data directory
// whose events file the game wrote.
#include "CliRun.h"

#include "platform/Analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Logs five events through the game's own sink into an emptied folder, then points the tool at
// that folder through QUILLMERE_DATA_DIR and checks which events it prints and which exit code it
// gives.
TEST(AnalyticsCli, TailPrintsTheLastEventsAndRefusesABadCount) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    const fs::path dir = fs::path(::testing::TempDir()) / "qm-analytics-cli";
    fs::remove_all(dir);
    fs::create_directories(dir);
    qm::JsonLinesAnalytics sink((dir / "analytics.jsonl").string());
    for (int i = 0; i < 5; ++i) sink.logEvent("Event" + std::to_string(i), {});
    const std::string env = "QUILLMERE_DATA_DIR='" + dir.string() + "'";

    // The events run from Event0 to Event4, so a tail of 2 starts at Event3 and Event2 is the
    // nearest one left out.
    const CliRun two = runCliWith(env, "analytics tail 2");
    EXPECT_EQ(two.exitCode(), 0);
    EXPECT_EQ(two.out.find("Event2"), std::string::npos);
    EXPECT_NE(two.out.find("Event3"), std::string::npos);
    EXPECT_NE(two.out.find("Event4"), std::string::npos);

    for (const char* bad : {"analytics tail 0", "analytics tail many", "analytics"})
        EXPECT_EQ(runCliWith(env, bad).exitCode(), 2) << bad;

    // Without its file the same command is still well formed, so it exits with 1 and not with the
    // 2 of a bad command line.
    fs::remove(dir / "analytics.jsonl");
    EXPECT_EQ(runCliWith(env, "analytics tail").exitCode(), 1);
    fs::remove_all(dir);
}

} // namespace
