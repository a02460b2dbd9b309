// `quillmere-cli assets check`: the real binary over small fixture assets
// roots, one sound and one with a fault of each kind a designer makes.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

TEST(AssetsCli, EveryWarningOrErrorOfATemplateLoadFailsTheCheck) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    // The level file under Map/1 is a Tiled document, not a template: it is
    // left to the maps check and must not show up here.
    CliRun r = runCliWith("", "assets check --assets '" QM_FIXTURES_DIR "/assets/faulty'");
    EXPECT_EQ(r.exitCode(), 1);
    const std::vector<std::string> out = outputLines(r.out);
    ASSERT_EQ(out.size(), 4u) << r.out;
    EXPECT_EQ(out[0], "warning: Template 'Effects/flood': flood: particles: 'rate' is 5000, above the limit 1000; cut to 1000");
    EXPECT_EQ(out[1].rfind("error: Template 'Map/MapItem/cut' is not valid JSON: ", 0), 0u) << out[1];
    EXPECT_EQ(out[2], "warning: Template 'monster/scout': scout: mesh part 0: unknown key 'colour' ignored");
    EXPECT_EQ(out[3], "assets check: 3 problems in 4 templates.");
}

TEST(AssetsCli, ASoundRootPassesAndSaysSo) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    CliRun r = runCliWith("", "assets check --assets '" QM_FIXTURES_DIR "/assets/sound'");
    EXPECT_EQ(r.exitCode(), 0);
    EXPECT_EQ(r.out, "assets check: 1 template loads cleanly.\n");
}

TEST(AssetsCli, RefusesWhatItDoesNotKnowAndAMissingRoot) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    for (const char* args : {"assets", "assets list", "assets check --assets", "assets check --fix"})
        EXPECT_EQ(runCliWith("", args).exitCode(), 2) << args;
    CliRun r = runCliWith("", "assets check --assets /nonexistent/quillmere-assets");
    EXPECT_EQ(r.exitCode(), 1);
    EXPECT_EQ(r.out, "assets check: no assets folder at /nonexistent/quillmere-assets.\n");
}
