// How a battle ends: stars by the lives left, coins and Mother Tree gifts by
// world, map and the ranking stored before the win, the first map's defender
// gift, the coins of a fail, and one settlement per battle however many ends
// reach the controller.
#include "battle/BattleTestSupport.h"
#include "battle/HPTimo.h"

#include "platform/Log.h"
#include "platform/PrefsTestSupport.h"

#include <map>

namespace {

using namespace battletest;

class BattleOutcome : public BattleTest {
protected:
    // Every level wins the moment its first wave starts (a spawn entry of count 0).
    void SetUp() override {
        BattleTest::SetUp();
        std::string rows;
        for (int world = 0; world < 2; ++world)
            for (int map = 0; map < 6; ++map) {
                addLevel(world, map);
                const int level = 100101 + 100 * map + 100000 * world;
                rows += std::to_string(level) + "01,4,1,1,100101_0\n";
                rows += std::to_string(level) + "02,4,1,2,100101_1\n";
            }
        writeWaves(rows);
    }
    // Plays a level to its win with that many lives left.
    GridController& winWith(int world, int map, int lives) {
        qm::Engine::reset();
        events.clear();
        GridController& grid = start(world, map);
        grid.teemoHP = lives;
        play(5.5);
        EXPECT_TRUE(grid.isWon());
        return grid;
    }
    // The player has won every map before this one with gold and reached it.
    void reach(int world, int map) {
        for (int m = 0; m < map; ++m) storeRanking(world, m, 3);
        storeRanking(world, map, 0);
    }
    static int charges() {
        int n = 0;
        for (int c : HeroManage::Instance().teemoSkillNum) n += c;
        return n;
    }
};

TEST_F(BattleOutcome, StarsComeFromTheLivesLeft) {
    const struct {
        int lives, stars;
    } cases[] = {{10, 3}, {7, 3}, {6, 2}, {4, 2}, {3, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        GridController& grid = winWith(0, 3, c.lives);
        EXPECT_EQ(grid.starsWon(), c.stars);
        EXPECT_EQ(at("win", 0)->fields["stars"], c.stars);
    }
}

TEST_F(BattleOutcome, CoinsDependOnTheWorldTheMapAndTheStoredRanking) {
    const struct {
        int world, map, stored, lives, coins;
    } cases[] = {
        {0, 0, 0, 10, -1},  // the first two maps of the first world show no coin line
        {0, 1, 0, 10, -1},
        {0, 2, 0, 5, 2},    // first win: one coin a star
        {0, 2, 2, 10, 1},   // better than the stored silver: the difference
        {0, 2, 3, 10, 0},   // no better: nothing
        {0, 2, 3, 2, 0},    // worse: nothing
        {1, 4, 0, 10, 3},   // the whole second world pays
        {1, 4, 1, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "/" + std::to_string(c.map) + " stored " + std::to_string(c.stored));
        storeRanking(c.world, c.map, c.stored);
        const int before = HeroManage::COIN();
        GridController& grid = winWith(c.world, c.map, c.lives);
        EXPECT_EQ(grid.coinsWon(), c.coins);
        EXPECT_EQ(HeroManage::COIN() - before, std::max(c.coins, 0));
    }
}

TEST_F(BattleOutcome, TheWinStoresTheRankingAndMovesTheCurrentMapOn) {
    reach(0, 3);
    winWith(0, 3, 5);
    const KvUserMapWord* world = KvUserMap::Instance().getUserMapWordById(0);
    EXPECT_EQ(world->lstMapLevel[3].ranking, 2);
    EXPECT_EQ(world->lstMapLevel[4].ranking, 0);  // opened
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 4);
    EXPECT_EQ(qm::Time::timeScale(), 0);  // the win screen pauses the game
}

TEST_F(BattleOutcome, AWinKilledWhileSavingIsStoredWholeOrNotAtAll) {
    const std::string dir = prefs_crash::freshDir("win");
    const std::string file = dir + "/prefs.db";
    // The second map: a gold win pays coins and a skill charge per star, and opens the third.
    auto stored = [&] {
        qm::Prefs::open(file);
        GS::resetForTests();
        KvUserMap::resetForTests();
        HeroManage::resetForTests();
        const KvUserMapWord* world = KvUserMap::Instance().getUserMapWordById(0);
        const auto result = std::make_tuple(world->lstMapLevel[1].ranking, world->lstMapLevel[2].ranking,
                                            HeroManage::COIN(), charges());
        qm::Prefs::close();
        return result;
    };
    qm::Prefs::open(file);
    storeRanking(0, 1, 0);
    HeroManage::Instance();
    qm::Prefs::close();
    const auto before = stored();
    int killed = 0;
    for (int writes = 1; writes <= 40; ++writes) {
        SCOPED_TRACE(writes);
        const bool died = prefs_crash::killedAfterWrites(file, writes, [&] {
            GS::resetForTests();
            KvUserMap::resetForTests();
            HeroManage::resetForTests();
            winWith(0, 1, 10);
        });
        if (!died) break;
        ++killed;
        EXPECT_EQ(stored(), before) << "a win cut short leaves nothing of itself behind";
    }
    EXPECT_GT(killed, 0);
    // Played to its end, the whole win is there.
    ASSERT_FALSE(prefs_crash::killedAfterWrites(file, 1000, [&] {
        GS::resetForTests();
        KvUserMap::resetForTests();
        HeroManage::resetForTests();
        winWith(0, 1, 10);
    }));
    const auto after = stored();
    EXPECT_EQ(std::get<0>(after), 3);
    EXPECT_EQ(std::get<1>(after), 0);
    EXPECT_EQ(std::get<3>(after), std::get<3>(before) + 3);
    std::filesystem::remove_all(dir);
    qm::Prefs::openInMemory();
}

TEST_F(BattleOutcome, TheSecondMapGivesASkillChargeForEveryStarOfAFirstOrBetterWin) {
    storeRanking(0, 1, 0);
    int before = charges();
    GridController& first = winWith(0, 1, 10);
    EXPECT_EQ(first.listGift.size(), 3u);
    EXPECT_EQ(charges() - before, 3);
    for (const GiftModel& g : first.listGift) {
        EXPECT_GE(g.id, 0);
        EXPECT_LE(g.id, 4);
        EXPECT_EQ(g.sprite, GamePlayController::instance->iconSkillTimo[static_cast<size_t>(g.id)]);
    }
    // Gold already: a gold win again gives nothing.
    before = charges();
    GridController& again = winWith(0, 1, 10);
    EXPECT_TRUE(again.listGift.empty());
    EXPECT_EQ(charges(), before);
}

TEST_F(BattleOutcome, ElsewhereAStarGivesACharge1TimeIn5AndTheSameSeedGivesTheSameGifts) {
    std::vector<std::vector<int>> runs;
    int given = 0;
    for (int run = 0; run < 40; ++run) {
        GridController::battleSeed = 1000 + static_cast<std::uint64_t>(run % 20);
        storeRanking(0, 3, 0);
        GridController& grid = winWith(0, 3, 10);
        std::vector<int> ids;
        for (const GiftModel& g : grid.listGift) ids.push_back(g.id);
        given += static_cast<int>(ids.size());
        runs.push_back(ids);
    }
    for (size_t run = 0; run < 20; ++run) EXPECT_EQ(runs[run], runs[run + 20]) << run;
    // 120 draws at one in five: well away from none and from all.
    EXPECT_GT(given, 8);
    EXPECT_LT(given, 48);
}

TEST_F(BattleOutcome, TheFirstMapGivesItsDefenderOnceAndChoosesItWhenThereIsRoom) {
    HeroManage& roster = HeroManage::Instance();
    ASSERT_FALSE(roster.isBoughtHero(40021));
    GridController& first = winWith(0, 0, 10);
    EXPECT_TRUE(first.isAixiGiftGiven);
    EXPECT_TRUE(roster.isBoughtHero(40021));
    EXPECT_TRUE(roster.isUseHero(40021));
    ASSERT_FALSE(first.listGift.empty());
    EXPECT_EQ(first.listGift.front().id, 40021);
    EXPECT_EQ(first.listGift.front().sprite, "avartar/40021");
    EXPECT_TRUE(at("win", 0)->fields["defenderGift"].get<bool>());

    GridController& again = winWith(0, 0, 10);
    EXPECT_FALSE(again.isAixiGiftGiven);
    for (const GiftModel& g : again.listGift) EXPECT_NE(g.id, 40021);
}

TEST_F(BattleOutcome, TheFirstMapsDefenderIsOwnedButNotChosenWhenFiveAreChosen) {
    HeroManage& roster = HeroManage::Instance();
    for (int id : {40031, 40041, 40051, 40061}) {
        roster.addOwnHero(id);
        roster.addUseHero(id);
    }
    ASSERT_EQ(roster.heroList.size(), 5u);
    winWith(0, 0, 10);
    EXPECT_TRUE(roster.isBoughtHero(40021));
    EXPECT_FALSE(roster.isUseHero(40021));
}

TEST_F(BattleOutcome, SeveralEndsInOneFrameSettleTheBattleOnce) {
    // Both paths' lists end in entries of count 0: four wins reach the
    // controller in the same frame.
    std::string rows = "10030101,4,1,1,100101_0|100102_0\n10030102,4,2,1,100101_0|100102_0\n";
    writeWaves(rows);
    reach(0, 2);
    const int coinsBefore = HeroManage::COIN();
    GridController& grid = winWith(0, 2, 10);
    EXPECT_EQ(count("win"), 1u);
    EXPECT_EQ(HeroManage::COIN() - coinsBefore, 3);
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 3);
    const KvUserMapWord* world = KvUserMap::Instance().getUserMapWordById(0);
    EXPECT_EQ(world->lstMapLevel[2].ranking, 3);
    EXPECT_EQ(world->lstMapLevel[3].ranking, 0);  // the next map is opened, not won
    // A fail after the win changes nothing either.
    grid.FailLevel();
    grid.winLevel();
    EXPECT_EQ(count("fail"), 0u);
    EXPECT_EQ(count("win"), 1u);
    EXPECT_EQ(HeroManage::COIN() - coinsBefore, 3);
}

class BattleFail : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        addLevel(0, 2);
        addLevel(0, 3);
        std::string rows;
        for (int level : {100301, 100401}) {
            for (int wave = 1; wave <= 6; ++wave)
                rows += std::to_string(level * 100 + wave) + ",4,1," + std::to_string(wave) + ",100101_1\n";
        }
        rows += "10010101,4,1,1,100101_1\n";
        addLevel(0, 4);
        rows += "10050101,4,1,1,100101_1\n";  // a single wave
        writeWaves(rows);
    }
    GridController& failAtWave(int world, int map, int wave) {
        qm::Engine::reset();
        events.clear();
        GridController& grid = start(world, map);
        grid.currentWave = wave;
        grid.teemoHP = 1;
        grid.minusTeemmo();
        EXPECT_TRUE(grid.isFailed());
        return grid;
    }
};

TEST_F(BattleFail, AFailPaysACoinPastHalfTheWavesOfANeverWonMap) {
    const struct {
        int map, stored, wave, coins;
    } cases[] = {{2, 0, 4, 1}, {2, 0, 3, 0}, {2, 2, 5, -1}, {3, 0, 6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + " at wave " + std::to_string(c.wave));
        storeRanking(0, c.map, c.stored);
        const int before = HeroManage::COIN();
        GridController& grid = failAtWave(0, c.map, c.wave);
        EXPECT_EQ(grid.totalWave, 6);
        EXPECT_EQ(grid.coinsWon(), c.coins);
        EXPECT_EQ(at("fail", 0)->fields["coins"], c.coins);
        EXPECT_EQ(HeroManage::COIN() - before, std::max(c.coins, 0));
        // A fail stores no ranking and stays on the map.
        EXPECT_EQ(KvUserMap::Instance().getUserMapWordById(0)->lstMapLevel[static_cast<size_t>(c.map)].ranking,
                  c.stored);
        EXPECT_EQ(KvUserMap::Instance().currentMapLevel, c.map);
    }
}

TEST_F(BattleFail, NoCoinLineOnTheFirstMapsOrWithASingleWave) {
    storeRanking(0, 0, 0);
    EXPECT_EQ(failAtWave(0, 0, 1).coinsWon(), -1);
    storeRanking(0, 4, 0);
    GridController& single = failAtWave(0, 4, 1);
    EXPECT_EQ(single.totalWave, 1);
    EXPECT_EQ(single.coinsWon(), -1);
}

TEST_F(BattleFail, SoldiersLeavingAfterTheLossStartNoFurtherWave) {
    writeWaves(kTwoWaves);
    GridController& grid = start();
    play(6.1);
    ASSERT_FALSE(grid.monsterList.empty());
    grid.teemoHP = 1;
    grid.minusTeemmo();
    // Even with the clock running on behind the fail screen.
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    play(3);
    killAll();
    play(7);
    EXPECT_EQ(count("wave_announced"), 1u);
    EXPECT_EQ(grid.currentWave, 1);
    EXPECT_EQ(count("win"), 0u);
}

TEST_F(BattleFail, AMonsterArrivingAfterTheLossTakesALifeTheCounterDoesNotShow) {
    GridController& grid = start();
    grid.teemoHP = 1;
    grid.minusTeemmo();
    EXPECT_TRUE(grid.isFailed());
    EXPECT_EQ(world_.lives->tmesh->text, "0");
    grid.minusTeemmo();
    EXPECT_EQ(grid.lives(), -1);
    EXPECT_EQ(world_.lives->tmesh->text, "0");
    EXPECT_EQ(count("fail"), 1u);
    EXPECT_EQ(count("life_lost"), 2u);
}

} // namespace
