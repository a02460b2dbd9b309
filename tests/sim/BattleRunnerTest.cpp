// The simulator plays the play scene's own battle world: the same level,
// seed, options and script give the same events, byte for byte, also after
// other battles in the same process; scripted commands land on their frame;
// the player's own store is never touched.
#include "sim/BattleRunner.h"

#include "platform/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Played {
    std::vector<std::string> events;
    sim::BattleSummary summary;
};

Played play(const sim::BattleOptions& o) {
    Played p;
    // Each event is turned into text as it arrives, so two battles can be compared byte for byte
    // and nothing refers to the event after the callback returns.
    p.summary = sim::runBattle(o, [&](const nlohmann::json& e) { p.events.push_back(e.dump()); });
    return p;
}

// The summary without its wall time.
std::string steady(const sim::BattleSummary& s) {
    nlohmann::json j = s.toJson();
    j.erase("wall_ms");
    return j.dump();
}

class Simulator : public ::testing::Test {
protected:
    // Every test ends on a fresh in-memory store, also when an ASSERT has cut its body short, so
    // no stored state reaches the next test.
    void TearDown() override { qm::Prefs::openInMemory(); }
};

TEST_F(Simulator, TheSameBattleTwiceGivesTheSameEventsByteForByte) {
    sim::BattleOptions o;
    o.world = 0;
    o.map = 2;
    o.seed = 5;
    o.maxMinutes = 2;
    o.heroes = {40011, 40021};
    const Played first = play(o);
    // Another battle in between leaves nothing behind that changes the next.
    sim::BattleOptions other = o;
    // The battle in between uses another map and seed, so anything it left behind would differ
    // from what the first battle left.
    other.map = 4;
    other.seed = 9;
    play(other);
    const Played again = play(o);
    // Two empty lists would also be equal, so the battle must first have produced a fair number of
    // events.
    ASSERT_GT(first.events.size(), 50u);
    EXPECT_EQ(first.events, again.events);
    EXPECT_EQ(steady(first.summary), steady(again.summary));
}

TEST_F(Simulator, TheGreedyBotWinsTheFirstMapAndTheIdlePlayerLosesTheSecond) {
    sim::BattleOptions o;
    const Played won = play(o);
    EXPECT_EQ(won.summary.result, "win");
    EXPECT_GE(won.summary.stars, 1);
    EXPECT_EQ(won.summary.wave, won.summary.waves);
    EXPECT_NE(won.events.back().find("\"event\":\"win\""), std::string::npos);

    o.map = 1;
    o.bot = "idle";
    const Played lost = play(o);
    EXPECT_EQ(lost.summary.result, "fail");
    EXPECT_EQ(lost.summary.lives, 0);
    size_t lifeLost = 0, built = 0;
    for (const std::string& e : lost.events) {
        // Each match adds 0 or 1, so the sum is the number of events of that kind.
        lifeLost += e.find("\"event\":\"life_lost\"") != std::string::npos;
        built += e.find("\"event\":\"built\"") != std::string::npos;
    }
    // The count is exact: a life reported twice, or several lives lost in one event, would fail
    // here even though the battle still ended on 0 lives.
    EXPECT_EQ(lifeLost, 10u);
    EXPECT_EQ(built, 0u);
}

TEST_F(Simulator, ScriptedCommandsArePlayedOnTheirFrameThroughThePanels) {
    sim::BattleOptions o;
    o.bot = "idle";
    o.maxMinutes = 1;
    // A cell is given as column, then row, so {7, 3} is column 7, row 3. The second build finds
    // the cell occupied and must be passed over without ending the script, since the upgrade on
    // frame 200 still has to happen.
    o.script = {{{"frame", 30}, {"build", {7, 3}}, {"hero", 40011}},
                {{"frame", 31}, {"build", {7, 3}}, {"hero", 40011}},  // taken already: skipped
                {{"frame", 200}, {"upgrade", {7, 3}}}};
    std::vector<nlohmann::json> built;
    sim::runBattle(o, [&](const nlohmann::json& e) {
        if (e["event"] == "built" || e["event"] == "upgraded") built.push_back(e);
    });
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]["event"], "built");
    EXPECT_EQ(built[0]["frame"], 30);
    EXPECT_EQ(built[0]["col"], 7);
    EXPECT_EQ(built[0]["row"], 3);
    EXPECT_EQ(built[1]["event"], "upgraded");
    EXPECT_EQ(built[1]["frame"], 200);
    // An upgrade changes the defender's id: the 40011 built on frame 30 is 40012 afterwards.
    EXPECT_EQ(built[1]["id"], 40012);
}

TEST_F(Simulator, TheBotsBattleWrittenDownReplaysToTheSameEnd) {
    sim::BattleOptions o;
    o.map = 2;
    o.heroes = {40011, 40021};
    std::vector<nlohmann::json> commands;
    o.onBotCommand = [&](const nlohmann::json& line) { commands.push_back(line); };
    const Played byBot = play(o);
    ASSERT_GT(commands.size(), 5u);
    // A command is played back by its frame number, so a line without one could not be placed in
    // the replay.
    for (const nlohmann::json& c : commands) EXPECT_TRUE(c.contains("frame")) << c.dump();

    // The copy keeps map, seed and heroes the same. The idle bot gives no commands of its own, so
    // the script alone has to reproduce the battle. The callback is cleared because the copied one
    // would still write to the list of recorded commands.
    sim::BattleOptions replay = o;
    replay.onBotCommand = nullptr;
    replay.bot = "idle";
    replay.script = commands;
    const Played byScript = play(replay);
    EXPECT_EQ(byBot.events, byScript.events);
    EXPECT_EQ(steady(byBot.summary), steady(byScript.summary));
}

TEST_F(Simulator, ASoldierAtTheMotherTreeIsNamedWithItsPath) {
    sim::BattleOptions o;
    o.bot = "idle";
    o.map = 1;
    std::vector<nlohmann::json> arrived;
    sim::runBattle(o, [&](const nlohmann::json& e) {
        if (e["event"] == "monster_arrived") arrived.push_back(e);
    });
    ASSERT_FALSE(arrived.empty());
    for (const nlohmann::json& e : arrived) {
        // A missing key reads as 0 and so fails both checks: ids must lie above 100000, and paths
        // are numbered from 1.
        EXPECT_GT(e.value("id", 0), 100000);
        EXPECT_GE(e.value("path", 0), 1);
    }
}

TEST_F(Simulator, ABattleNeverWritesThePlayersOwnStore) {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("QUILLMERE_DATA_DIR");
    // The test needs this variable set in its environment; it stops here because a path cannot be
    // built from a null pointer.
    ASSERT_NE(dir, nullptr);
    const fs::path own = fs::path(dir) / "prefs.db";
    // The file may already be there, so the test compares its presence before and after the battle
    // instead of demanding that it be absent.
    const bool before = fs::exists(own);
    sim::BattleOptions o;
    o.maxMinutes = 1;
    const sim::BattleSummary s = sim::runBattle(o);
    // One minute is too short to finish the map, so the timeout shows that the battle really ran
    // up to its limit.
    EXPECT_EQ(s.result, "timeout");
    EXPECT_EQ(fs::exists(own), before);
    EXPECT_TRUE(qm::Prefs::path().empty()) << "left on " << qm::Prefs::path();
}

TEST_F(Simulator, ALevelWithoutAMapIsReportedNotPlayed) {
    sim::BattleOptions o;
    // World 2 has no map to play. The run must still return normally, with "error" as its result
    // and a reason in the summary.
    o.world = 2;
    const sim::BattleSummary s = sim::runBattle(o);
    EXPECT_EQ(s.result, "error");
    EXPECT_FALSE(s.error.empty());
}

} // namespace
