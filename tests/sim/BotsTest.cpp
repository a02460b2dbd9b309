// The bots: the idle player never touches the battle; the greedy one spends
// its start mushrooms before the first wave and spreads them over every
// path, so no road is left open.
#include "sim/Bots.h"
#include "sim/BattleRunner.h"

#include "battle/GridController.h"
#include "data/Hero.h"
#include "map/Map.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Type = GridItemModel::Type;

// Defenders (and towers) whose reach covers some cell of each path.
std::vector<int> guardsPerPath(const GridController& grid) {
    std::vector<int> guards;
    for (const auto& path : grid.listPath) {
        int n = 0;
        for (int c = 0; c < Map::COL; ++c)
            for (int r = 0; r < Map::ROW; ++r) {
                const GridItemModel* cell = grid.cellAt(c, r);
                if (!cell || cell->type != Type::HERO) continue;
                const Hero* row = grid.heroRow(cell->id);
                const double range = (row ? row->atkRange / 64.0 : 0) + 0.35;
                bool covers = false;
                for (const auto& p : path)
                    covers = covers || std::hypot(p.x - c, p.y - r) <= range;
                n += covers;
            }
        guards.push_back(n);
    }
    return guards;
}

TEST(Bots, TheGreedyBotGuardsEveryPathBeforeTheFirstSoldierComes) {
    for (auto [world, map] : {std::pair{0, 10}, std::pair{1, 6}}) {
        sim::BattleOptions o;
        o.world = world;
        o.map = map;
        o.heroes = {40011, 40021};
        sim::BattleSession battle(o);
        // The first soldiers come six seconds in.
        while (battle.frame() < 6 * 60 && battle.step()) {
        }
        const GridController* grid = GridController::instance;
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->listPath.size(), 3u) << world << "/" << map;
        EXPECT_LT(grid->purse(), 110) << "start mushrooms left unspent on " << world << "/" << map;
        for (int guards : guardsPerPath(*grid)) EXPECT_GE(guards, 1) << world << "/" << map;
        battle.end();
    }
    qm::Prefs::openInMemory();
}

TEST(Bots, EveryBotHasANameAndADescriptionAndAnUnknownNameIsNone) {
    for (const auto& [name, what] : sim::botList()) {
        EXPECT_NE(sim::makeBot(name), nullptr) << name;
        EXPECT_FALSE(what.empty()) << name;
    }
    EXPECT_EQ(sim::makeBot("clever"), nullptr);
}

} // namespace
