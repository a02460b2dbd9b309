#pragma once
// The balance run: every level of both worlds played by a bot and by the
// idle player, and the rule the shipped levels must keep:
//  - the bot wins every level (at least one star);
//  - the idle player loses every level but the tutorial's first;
//  - within a world the bot's margin (lives left, plus the share of the
//    level's start mushrooms it still had, below one life) does not grow
//    from one level to the next by more than kMarginTolerance: the levels
//    get harder, or at least no easier, as a player goes on.
#include "sim/BattleRunner.h"

#include <string>
#include <vector>

namespace sim {

// Lives a level's margin may rise over the level before it.
constexpr double kMarginTolerance = 2.0;

struct LevelResult {
    int world = 0;
    int map = 0;
    BattleSummary bot;
    BattleSummary idle;
    double margin() const;
};

struct BalanceOptions {
    std::string bot = "greedy";
    std::uint64_t seed = 1;
    double maxMinutes = 60;
    int worlds = 2;
    int maps = 20;
    bool log = false;
    // Levels played side by side, each in a process of its own (1: all here).
    int jobs = 1;
};

// The defenders a player has on a level without buying any: the first
// elf, and from the second map on the archer the first win gives.
std::vector<int> rosterForLevel(int world, int map);

std::vector<LevelResult> playAllLevels(const BalanceOptions& options);

// One line per broken rule, empty when the levels keep it.
std::vector<std::string> balanceFaults(const std::vector<LevelResult>& results);

// The table: level, bot result, stars, lives, spare mushrooms, game
// seconds, idle result, margin.
std::string balanceTable(const std::vector<LevelResult>& results);

} // namespace sim
