// A battle's seed must decide everything random in it, or a battle played
// in the game cannot be replayed in the simulator. The map's random trees
// are drawn from the engine's shared generator (qm::Random in Map.cpp), not
// from the battle's: what the menus drew before the battle changes which
// trees stand on the map. The simulator seeds both, so it does not see this;
// the game does not. Enable this once the map draws from the battle's seed.
#include "battle/BattleLayers.h"
#include "battle/GridController.h"
#include "core/GS.h"
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "scenes/BattleWorld.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The trees of map 0/10 (among them its random ones), built as the play scene builds it.
std::vector<int> randomTrees(int drawsBefore) {
    qm::Engine::reset();
    qm::Prefs::openInMemory();
    GS::resetForTests();
    KvUserMap::resetForTests();
    HeroManage::resetForTests();
    KvUserMap::Instance().currentWorldLevel = 0;
    KvUserMap::Instance().currentMapLevel = 10;
    GridController::battleSeed = 4;
    // Whatever the screens before the battle drew.
    qm::Random::seed(99);
    for (int i = 0; i < drawsBefore; ++i) qm::Random::value();
    scenes::buildBattleWorld();
    for (int i = 0; i < 5 && !(Map::ins && Map::ins->isBuilt()); ++i) qm::Engine::runFrames(1);
    std::vector<int> ids;
    if (GridController* grid = GridController::instance)
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 0; r < Map::ROW; ++r)
                if (const GridItemModel* cell = grid->cellAt(c, r);
                    cell && (cell->type == GridItemModel::Type::ITEM || cell->type == GridItemModel::Type::RANDOM))
                    ids.push_back(cell->id);
    qm::Engine::reset();
    qm::Physics::resetLayerCollisions();
    KvUserMap::resetForTests();
    HeroManage::resetForTests();
    GS::resetForTests();
    return ids;
}

TEST(BattleSeed, TheRandomTreesFollowTheBattlesSeedNotWhatWasDrawnBefore) {
    const std::vector<int> first = randomTrees(0);
    ASSERT_FALSE(first.empty());
    for (int draws : {1, 2, 7}) EXPECT_EQ(randomTrees(draws), first) << draws << " draws before the battle";
}

} // namespace
