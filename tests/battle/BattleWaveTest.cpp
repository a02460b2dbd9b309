// The waves of a battle on their timetable: each announced by the lights of
// its paths, started 5 seconds later, one soldier a second on every path side
// by side, the next wave once the last soldier of a finished path leaves,
// and the win one second after the last soldier of the last wave.
#include "battle/BattleTestSupport.h"

#include "battle/HPTimo.h"
#include "platform/Log.h"
#include "platform/Render.h"

#include <cmath>

namespace {

using namespace battletest;
using qm::Vector3;

class BattleWaves : public BattleTest {};

constexpr double kFrame = 1.0 / 60;

TEST_F(BattleWaves, TwoPathsSpawnSideBySideOnTheTimetableAndTheWinFollowsTheLastSoldier) {
    qm::LogCapture log;
    GridController& grid = start();
    EXPECT_EQ(grid.totalWave, 2);
    EXPECT_EQ(grid.CurrentMushroom(), 220);
    EXPECT_EQ(grid.lives(), 10);
    ASSERT_EQ(grid.lightStartPlace.size(), 2u);
    // Announced: both paths lit, nothing spawns for 5 seconds.
    ASSERT_NE(at("wave_announced", 0), nullptr);
    EXPECT_EQ(at("wave_announced", 0)->fields["paths"], nlohmann::json({1, 2}));
    EXPECT_TRUE(grid.lightStartPlace[0]->activeSelf());
    EXPECT_TRUE(grid.lightStartPlace[1]->activeSelf());
    EXPECT_FALSE(grid.isinAWave);

    play(9);
    EXPECT_NEAR(since(at("wave_started", 0)), 5, 2 * kFrame);
    EXPECT_TRUE(grid.isinAWave);
    EXPECT_FALSE(grid.lightStartPlace[0]->activeSelf());
    // Path 1: three scouts at 6, 7, 8 s; path 2: two footmen at 6 and 7 s.
    ASSERT_EQ(count("spawn"), 5u);
    const struct {
        int id, path;
        double second;
    } expected[] = {{100101, 1, 6}, {100102, 2, 6}, {100101, 1, 7}, {100102, 2, 7}, {100101, 1, 8}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at("spawn", i)->fields["id"], expected[i].id);
        EXPECT_EQ(at("spawn", i)->fields["path"], expected[i].path);
        EXPECT_NEAR(since(at("spawn", i)), expected[i].second, 2 * kFrame);
    }
    // They stand on the first cell of their path, named by their id.
    ASSERT_EQ(grid.monsterList.size(), 5u);
    const Vector3 start1 = grid.monsterList[0]->transform()->position();
    EXPECT_EQ(grid.monsterList[0]->gameObject()->name, "100101");
    EXPECT_NEAR(start1.x, -93.3333f, 1e-3f);  // (0, 5)
    EXPECT_NEAR(start1.y, 0.01f, 1e-4f);
    EXPECT_NEAR(start1.z, 60 - 13.3333f * 5, 1e-3f);
    const Vector3 start2 = grid.monsterList[1]->transform()->position();
    EXPECT_NEAR(start2.z, 60 - 13.3333f * 2, 1e-3f);  // (0, 2)
    EXPECT_EQ(grid.monsterList[1]->pathNum, 2);
    EXPECT_TRUE(grid.listThisWaveThisPath[0].isFinishedGenerating);
    EXPECT_EQ(grid.listThisWaveThisPath[0].maxMonsterNum, 3);
    EXPECT_EQ(grid.listThisWaveThisPath[1].maxMonsterNum, 2);

    // The wave is cleared: the second is announced at once, with path 2 dark
    // (it has no row in wave 2).
    killAll();
    const double cleared = qm::Time::timeAsDouble();
    frames(1);
    ASSERT_NE(at("wave_announced", 1), nullptr);
    EXPECT_EQ(grid.currentWave, 2);
    EXPECT_TRUE(grid.lightStartPlace[0]->activeSelf());
    EXPECT_FALSE(grid.lightStartPlace[1]->activeSelf());
    play(10);
    EXPECT_NEAR(at("wave_started", 1)->time - cleared, 5, 2 * kFrame);
    EXPECT_TRUE(log.has("mapMonster NULL: levelId: 100101; currentWave: 2; pathNum011 : null"));
    // Two scouts, then two footmen, one a second from 6 s.
    ASSERT_EQ(count("spawn"), 9u);
    const int ids[] = {100101, 100101, 100102, 100102};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(at("spawn", 5 + i)->fields["id"], ids[i]);
        EXPECT_NEAR(at("spawn", 5 + i)->time - cleared, 6 + static_cast<double>(i), 2 * kFrame);
    }

    // The last soldier leaves: the win comes one second later.
    EXPECT_FALSE(grid.isFinishedGame);
    killAll();
    const double lastLeft = qm::Time::timeAsDouble();
    play(0.5);
    EXPECT_FALSE(grid.isFinishedGame);
    play(1);
    ASSERT_NE(at("win", 0), nullptr);
    EXPECT_NEAR(at("win", 0)->time - lastLeft, 1, 2 * kFrame);
    EXPECT_TRUE(grid.isWon());
    EXPECT_EQ(grid.starsWon(), 3);
    EXPECT_TRUE(log.has("winLevel()"));
}

TEST_F(BattleWaves, TheNextWaveWaitsForTheRemovedSoldiersOwnPathToFinish) {
    // Path 1 spawns one scout, path 2 three footmen: clearing the scout while
    // path 2 still has soldiers to come starts nothing.
    writeWaves("10010101,4,1,1,100101_1\n10010102,4,2,1,100102_3\n10010103,5,1,2,100101_1\n");
    GridController& grid = start();
    play(6.1);
    ASSERT_EQ(grid.monsterList.size(), 2u);
    const auto scout = grid.monsterList[0];
    ASSERT_EQ(scout->pathNum, 1);
    // Only the footman of path 2 remains after this; path 1 has finished, but
    // the list is not empty.
    grid.Remove1MonsterToMap(scout.get());
    play(0.5);
    EXPECT_EQ(grid.currentWave, 1);
    play(2);
    // Path 2 finishes at its third footman; clearing them starts wave 2.
    killAll();
    frames(1);
    EXPECT_EQ(grid.currentWave, 2);
    EXPECT_EQ(count("wave_announced"), 2u);
}

TEST_F(BattleWaves, AWaveStartedEarlyEndsTheGeneratorsOfTheWaveBefore) {
    // Path 1 finishes with its single scout while path 2 still has footmen
    // to come: clearing the map then starts wave 2, and path 2's rest of
    // wave 1 is never spawned into it.
    writeWaves("10010101,4,1,1,100101_1\n10010102,4,2,1,100102_5\n10010103,5,2,2,100102_2\n");
    GridController& grid = start();
    play(6.1);
    ASSERT_EQ(grid.monsterList.size(), 2u);
    const auto scout = grid.monsterList[0], footman = grid.monsterList[1];
    ASSERT_EQ(scout->pathNum, 1);
    grid.Remove1MonsterToMap(footman.get());
    grid.Remove1MonsterToMap(scout.get());
    frames(1);
    ASSERT_EQ(grid.currentWave, 2);
    play(12);
    // Wave 1's path 2 stopped at its first footman; wave 2 spawned its two.
    EXPECT_EQ(count("spawn"), 4u);
    EXPECT_EQ(at("spawn", 2)->fields["wave"], 2);
    ASSERT_EQ(grid.listThisWaveThisPath.size(), 2u);
    EXPECT_EQ(grid.listThisWaveThisPath[1].currentMonsterNum, 2);
    EXPECT_TRUE(grid.listThisWaveThisPath[1].isFinishedGenerating);
}

TEST_F(BattleWaves, ASecondHandOverIsIgnored) {
    GridController& grid = start();
    grid.CurrentMushroom(5);
    qm::LogCapture log;
    grid.GenData(Map::ins->handOver());
    EXPECT_TRUE(log.has(qm::LogLevel::Warning,
                        "GridController: the level was handed over already; the second hand-over is ignored"));
    EXPECT_EQ(grid.CurrentMushroom(), 5);
    play(1);
    EXPECT_EQ(count("wave_announced"), 1u);
}

TEST_F(BattleWaves, TheStageAndLivesCountersShowTheLevelAtSetUp) {
    struct Stage : BattleScreens {
        int current = -1, max = -1, mushrooms = -1;
        void setTextStage(int c, int m) override { current = c, max = m; }
        void setMushroom(int n) override { mushrooms = n; }
    } stage;
    BattleScreens::instance = &stage;
    GridController& grid = start();
    BattleScreens::instance = nullptr;
    EXPECT_EQ(stage.current, 1);
    EXPECT_EQ(stage.max, 2);
    EXPECT_EQ(stage.mushrooms, 220);
    ASSERT_NE(world_.lives, nullptr);
    EXPECT_EQ(world_.lives->tmesh->text, "10");
    // Lifted over the Mother Tree, two cells up.
    EXPECT_NEAR(world_.lives->transform()->position().y, 0.01f + 2 * 13.3333f, 0.05f);
    (void)grid;
}

TEST_F(BattleWaves, SpawnFaultsAreLoggedAndTheWaveGoesOn) {
    // An unknown soldier, an unreadable id and a soldier of the table all on path 1.
    writeWaves("10010101,4,1,1,999999_1|abc_1|100101_1\n");
    qm::LogCapture log;
    GridController& grid = start();
    play(9);
    EXPECT_TRUE(log.has("GenMonster == null id: 999999; path: 1"));
    EXPECT_TRUE(log.hasPrefix("GenWavePathNum Error: "));
    ASSERT_EQ(count("spawn"), 1u);
    EXPECT_NEAR(since(at("spawn", 0)), 8, 2 * kFrame);
    EXPECT_EQ(grid.listThisWaveThisPath[0].currentMonsterNum, 3);
    EXPECT_TRUE(grid.listThisWaveThisPath[0].isFinishedGenerating);
}

TEST_F(BattleWaves, ASpawnEntryWithoutACountEndsThatPathForTheWave) {
    writeWaves("10010101,4,1,1,100101_1|100102\n10010102,4,2,1,100102_1\n");
    GridController& grid = start();
    play(9);
    EXPECT_EQ(count("spawn"), 2u);  // path 1's scout, path 2's footman
    EXPECT_FALSE(grid.isFinishedGame);
}

} // namespace
