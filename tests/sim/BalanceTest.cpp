// The balance rule over a run's results: the bot wins everywhere, the idle
// player loses everywhere but on the tutorial's first map, and the bot's
// margin does not climb within a world.
#include "sim/Balance.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Builds a result by hand, so the rule can be tested without playing a battle. The start mushrooms
// are fixed at 400, which leaves lives and purse as the values a case can vary in the bot's
// margin.
sim::LevelResult level(int world, int map, const std::string& bot, int lives, const std::string& idle,
                       int purse = 0) {
    sim::LevelResult r;
    r.world = world;
    r.map = map;
    r.bot.result = bot;
    // Stars follow from the lives left: a win with 3 lives gets one, with 5 two and with 10 three.
    // Anything but a win gets none, even a timeout with 6 lives.
    r.bot.stars = bot == "win" ? 1 + (lives >= 4) + (lives >= 7) : 0;
    r.bot.lives = lives;
    r.bot.purse = purse;
    r.bot.startMushrooms = 400;
    r.idle.result = idle;
    return r;
}

struct Case {
    const char* what;
    std::vector<sim::LevelResult> results;
    std::vector<std::string> faultsMention;  // one per expected fault, in order
};

TEST(Balance, EachBrokenRuleIsOneFaultNamingItsLevel) {
    // The margin is compared with that of the previous map in the same world. Going from 5 lives
    // to 7 is a fault, from 5 to 6 is tolerated, and from 3 on map 0/19 to 10 on map 1/0 is not
    // compared.
    const std::vector<Case> cases = {
        {"a fair world", {level(0, 0, "win", 10, "win"), level(0, 1, "win", 9, "fail"), level(0, 2, "win", 7, "fail")}, {}},
        {"the bot loses", {level(0, 0, "win", 10, "win"), level(0, 1, "fail", 0, "fail")}, {"0/1: the bot does not win"}},
        {"a timeout is no win", {level(1, 3, "timeout", 6, "fail")}, {"1/3: the bot does not win"}},
        {"the idle player wins", {level(0, 0, "win", 10, "win"), level(0, 1, "win", 8, "win")}, {"0/1: left undefended"}},
        {"the tutorial may be won idle", {level(0, 0, "win", 10, "win")}, {}},
        {"the margin climbs", {level(1, 4, "win", 5, "fail"), level(1, 5, "win", 7, "fail", 100)}, {"1/5: the bot's margin"}},
        {"within the tolerance", {level(1, 4, "win", 5, "fail"), level(1, 5, "win", 6, "fail")}, {}},
        {"a new world starts afresh", {level(0, 19, "win", 3, "fail"), level(1, 0, "win", 10, "fail")}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> faults = sim::balanceFaults(c.results);
        // The counts must match before the loop runs, because it uses the index of a fault to read
        // the expected text.
        ASSERT_EQ(faults.size(), c.faultsMention.size()) << c.what;
        for (size_t i = 0; i < faults.size(); ++i)
            EXPECT_NE(faults[i].find(c.faultsMention[i]), std::string::npos) << c.what << ": " << faults[i];
    }
}

TEST(Balance, SpareMushroomsBreakTiesBelowOneLife) {
    sim::LevelResult r = level(0, 3, "win", 6, "fail", 10000);
    // Even 10000 spare mushrooms, 25 times the start amount, may not lift a margin of 6 lives to
    // 7; they only rank results with equal lives.
    EXPECT_LT(r.margin(), 7.0);
    EXPECT_GT(r.margin(), level(0, 3, "win", 6, "fail", 0).margin());
}

} // namespace

namespace {

TEST(Balance, LevelsPlayedSideBySideEndAsPlayedOneByOne) {
    sim::BalanceOptions o;
    o.worlds = 1;
    o.maps = 2;
    o.maxMinutes = 3;
    const auto alone = sim::playAllLevels(o);
    // Only the number of jobs changes, so any difference between the two runs comes from playing
    // both levels at the same time.
    o.jobs = 2;
    const auto together = sim::playAllLevels(o);
    ASSERT_EQ(alone.size(), 2u);
    ASSERT_EQ(together.size(), 2u);
    for (size_t i = 0; i < alone.size(); ++i) {
        // Two failed battles could have equal summaries, so errors are ruled out before the
        // comparison.
        for (const auto* pair : {&alone[i], &together[i]}) EXPECT_NE(pair->bot.result, "error");
        // Wall time differs from run to run and is removed; the start mushrooms are added by hand
        // so that they are compared as well.
        auto steady = [](const sim::BattleSummary& s) {
            nlohmann::json j = s.toJson();
            j.erase("wall_ms");
            return j.dump() + " start " + std::to_string(s.startMushrooms);
        };
        EXPECT_EQ(steady(alone[i].bot), steady(together[i].bot));
        EXPECT_EQ(steady(alone[i].idle), steady(together[i].idle));
        // Results must come back in level order, whichever battle finishes first.
        EXPECT_EQ(alone[i].world, together[i].world);
        EXPECT_EQ(alone[i].map, together[i].map);
    }
}

} // namespace
