// Whole battles on the shipped first map, with the game's own soldiers,
// defenders, attacks and tables: left undefended the Mother Tree falls; with
// defenders placed and upgraded along the road as the purse allows, the map
// is won and the result is stored.
#include "battle/BattleLayers.h"
#include "battle/BattleScreens.h"
#include "battle/GridController.h"
#include "battle/HeroModel.h"
#include "battle/MonsterModel.h"
#include "core/GSTestSupport.h"
#include "data/HeroData.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "data/SkillData.h"
#include "data/TeemoSkillData.h"
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "scenes/BattleWorld.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

namespace {

using Type = GridItemModel::Type;

// Plays the first map from start to end on the game's own data. The fixture clears the cached
// tables and fixes the battle seed, start() builds the world for a chosen map, and defend() steps
// it frame by frame while spend() places and upgrades defenders on spots ranked by buildSpots().
// Battle events reach one handler, which counts them by kind and keeps them as text, so tests can
// check the totals or compare two whole battles.
class ShippedBattle : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        qm::Engine::reset();
        reset();
        GridController::battleSeed = 11;
        GridController::onBattleEvent = [this](std::string_view kind, const nlohmann::json& fields) {
            ++events[std::string(kind)];
            // The frame number is part of the text, so the same event on another frame makes a
            // different story.
            story.push_back(std::string(kind) + " " + fields.dump() + " @" + std::to_string(qm::Time::frameCount()));
        };
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the teardown goes on and the
        // fixture is gone.
        GridController::onBattleEvent = nullptr;
        qm::Engine::reset();
        qm::Physics::resetLayerCollisions();
        reset();
        FreshPlayer::TearDown();
    }
    static void reset() {
        // Templates, tables and roster are held in statics that outlive a test; dropping them
        // makes each battle load them afresh.
        qm::Templates::clearCache();
        HeroData::reset();
        MonsterData::reset();
        MonsterWaveData::reset();
        SkillData::reset();
        TeemoSkillData::reset();
        HeroManage::resetForTests();
    }
    GridController& start(int world, int map) {
        // World and map count from 0 and are chosen before the world is built, which takes no
        // argument and has to find them here.
        KvUserMap::Instance().currentWorldLevel = world;
        KvUserMap::Instance().currentMapLevel = map;
        scenes::buildBattleWorld();
        // The map may need a few frames to build. The loop ends as soon as it is ready, and after
        // five frames at the latest.
        for (int i = 0; i < 5 && !(Map::ins && Map::ins->isBuilt()); ++i) qm::Engine::runFrames(1);
        EXPECT_TRUE(Map::ins && Map::ins->isBuilt());
        return *GridController::instance;
    }

    // Empty cells by how much road lies within two cells of them, most first.
    static std::vector<std::pair<int, int>> buildSpots(const GridController& grid) {
        // A set, so that a road cell shared by several paths counts once.
        std::set<std::pair<int, int>> road;
        for (const auto& path : grid.listPath)
            for (const auto& p : path) road.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
        std::vector<std::tuple<int, int, int>> scored;
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 1; r < Map::ROW - 1; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell || cell->type != Type::NONE) continue;
                int near = 0;
                // The comparison adds 1 or 0. The distance is squared: a cell 2 across is 4 and
                // counts, 1 across and 1 down is 2 and counts, 2 across and 1 down is 5 and does
                // not.
                for (auto [rc, rr] : road) near += (rc - c) * (rc - c) + (rr - r) * (rr - r) <= 4;
                // The count is negated so that a plain ascending sort puts the best spot first.
                // Ties go by column, then row, which keeps the order the same on every run.
                scored.emplace_back(-near, c, r);
            }
        std::sort(scored.begin(), scored.end());
        std::vector<std::pair<int, int>> spots;
        for (auto [score, c, r] : scored) spots.push_back({c, r});
        return spots;
    }

    // A careful player: a defender on the best free spot whenever the purse
    // allows, then upgrades, best spots first.
    static void spend(GridController& grid, const std::vector<std::pair<int, int>>& spots, size_t maxDefenders) {
        const int kind = HeroManage::Instance().heroList.front();
        size_t placed = 0;
        for (auto [c, r] : spots) {
            const GridItemModel* cell = grid.cellAt(c, r);
            // Defenders from earlier calls count towards the limit, so the loop can start from the
            // best spot each time.
            if (cell->type == Type::HERO) {
                ++placed;
                continue;
            }
            if (placed >= maxDefenders) break;
            // Returning here, not breaking, saves the purse for the next defender: no upgrade is
            // bought until the limit is reached or the spots run out.
            if (!grid.CheckAvaibleBuildHero(kind)) return;
            // The grid builds on its selected cell, so the selection is set by hand where a player
            // would tap.
            grid.colSel = c;
            grid.rowSel = r;
            grid.handleButtonHero(kind);
            ++placed;
        }
        for (auto [c, r] : spots) {
            const GridItemModel* cell = grid.cellAt(c, r);
            if (cell->type != Type::HERO || cell->level >= 3) continue;
            // The next level's id is one higher, as 40011 becomes 40012. If the purse is short for
            // the best spot the round ends, so a cheaper upgrade further down cannot eat the
            // savings.
            if (!grid.CheckAvaibleBuildHero(cell->id + 1)) return;
            grid.colSel = c;
            grid.rowSel = r;
            grid.upgradeHero();
        }
    }

    // Plays the first map defended as below until it ends.
    GridController& defend() {
        GridController& grid = start(0, 0);
        const auto spots = buildSpots(grid);
        // The limit of 24000 frames keeps a battle that never ends from hanging the test; callers
        // check isFinishedGame to tell the two apart.
        for (int i = 0; i < 60 * 400 && !grid.isFinishedGame; ++i) {
            // Spending is tried every 30 frames, starting with frame 0, before the first step.
            if (i % 30 == 0) spend(grid, spots, 6);
            qm::Engine::runFrames(1);
        }
        return grid;
    }

    std::map<std::string, int> events;
    std::vector<std::string> story;  // every event with its fields and frame
};

TEST_F(ShippedBattle, TheFirstMapLeftUndefendedIsLost) {
    GridController& grid = start(0, 0);
    ASSERT_EQ(grid.totalWave, 4);
    ASSERT_EQ(grid.lives(), 10);
    const int coins = HeroManage::COIN();
    for (int i = 0; i < 60 * 240 && !grid.isFinishedGame; ++i) qm::Engine::runFrames(1);
    ASSERT_TRUE(grid.isFinishedGame);
    EXPECT_TRUE(grid.isFailed());
    EXPECT_EQ(grid.lives(), 0);
    EXPECT_EQ(events["life_lost"], 10);
    EXPECT_EQ(events["fail"], 1);
    // Reading a kind that never happened creates it with 0, so the missing win needs no special
    // case.
    EXPECT_EQ(events["win"], 0);
    // Arrivals are only bounded from below, while the lives lost must be exactly the ten the
    // player had.
    EXPECT_GE(events["monster_arrived"], 10);
    EXPECT_EQ(grid.coinsWon(), -1);  // the first map shows no coin line
    EXPECT_EQ(HeroManage::COIN(), coins);
    EXPECT_EQ(KvUserMap::Instance().getUserMapWordById(0)->lstMapLevel[0].ranking, 0);
}

TEST_F(ShippedBattle, TheFirstMapDefendedAlongTheRoadIsWon) {
    GridController& grid = defend();
    ASSERT_TRUE(grid.isFinishedGame);
    ASSERT_TRUE(grid.isWon()) << "lives " << grid.lives() << " at wave " << grid.wave();
    EXPECT_EQ(grid.wave(), 4);
    EXPECT_EQ(grid.wavesSpawned, 4);
    EXPECT_GT(events["monster_killed"], 0);
    EXPECT_GE(events["built"], 2);
    EXPECT_EQ(events["win"], 1);
    EXPECT_GE(grid.starsWon(), 1);
    // The first win of the first map: the second defender joins the roster.
    EXPECT_TRUE(grid.isAixiGiftGiven);
    EXPECT_TRUE(HeroManage::Instance().isBoughtHero(40021));
    const KvUserMapWord* world = KvUserMap::Instance().getUserMapWordById(0);
    EXPECT_EQ(world->lstMapLevel[0].ranking, grid.starsWon());
    // Ranking 0 marks the second map as opened but not yet won.
    EXPECT_EQ(world->lstMapLevel[1].ranking, 0);
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 1);
}

TEST_F(ShippedBattle, TheSameSeedAndTheSamePlayTellTheSameBattle) {
    defend();
    const std::vector<std::string> first = story;
    // Guards the comparison below: two empty or very short stories would be equal without proving
    // anything.
    ASSERT_GT(first.size(), 50u);
    qm::Engine::reset();
    // Only the player's part of the fixture is renewed. The first win left a ranking, a new
    // defender and a later current map behind, which would change the second battle; the event
    // handler stays in place and goes on recording.
    FreshPlayer::TearDown();
    FreshPlayer::SetUp();
    reset();
    story.clear();
    defend();
    EXPECT_EQ(story, first);
}

} // namespace
