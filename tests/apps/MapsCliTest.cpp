// `quillmere-cli maps check`: the real binary over a fixture assets root.
#include "CliRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

TEST(MapsCli, CheckListsEveryProblemAndFailsOnAny) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    // The fixture holds one sound level, 0/0, of the forty.
    CliRun r = runCliWith("", "maps check --assets '" QM_FIXTURES_DIR "/maps'");
    EXPECT_EQ(r.exitCode(), 1);
    const std::vector<std::string> out = outputLines(r.out);
    ASSERT_EQ(out.size(), 40u);
    EXPECT_EQ(out.front(), "Map 0/1: no map file Map/0/1");
    EXPECT_EQ(out[38], "Map 1/19: no map file Map/1/19");
    EXPECT_EQ(out.back(), "maps check: 39 problems.");
}

TEST(MapsCli, RefusesWhatItDoesNotKnow) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    for (const char* args : {"maps", "maps dump", "maps check --assets", "maps check --world 0"})
        EXPECT_EQ(runCliWith("", args).exitCode(), 2) << args;
}
