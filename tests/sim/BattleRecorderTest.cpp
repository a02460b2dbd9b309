// A battle written down by the recorder (what quillmere --record writes)
// holds the commands the player gave on the frames they were given, and
// replays to the same end.
#include "sim/BattleRecorder.h"
#include "sim/BattleRunner.h"

#include "platform/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

std::string steady(const sim::BattleSummary& s) {
    nlohmann::json j = s.toJson();
    j.erase("wall_ms");
    return j.dump();
}

TEST(BattleRecorder, ThePlayersCommandsAreWrittenOnTheirFramesAndReplayToTheSameEnd) {
    std::vector<nlohmann::json> recorded, given;
    sim::BattleRecorder recorder([&](const nlohmann::json& line) { recorded.push_back(line); });
    sim::BattleOptions o;
    o.map = 3;
    o.heroes = {40011, 40021};
    o.onBotCommand = [&](const nlohmann::json& line) { given.push_back(line); };
    sim::BattleSummary played;
    {
        sim::BattleSession battle(o, [&](const nlohmann::json& e) {
            recorder.onEvent(e["event"].get<std::string>(), e);
        });
        recorder.start();
        recorder.attachProbe();
        while (battle.step()) {
        }
        played = battle.end();
    }
    ASSERT_GT(given.size(), 5u);
    // Every command the bot gave, on its frame (targets by the cell the
    // soldier stood on, which may differ from the cell the bot named).
    std::vector<nlohmann::json> givenPlain, recordedPlain;
    size_t givenTargets = 0, recordedTargets = 0;
    for (const auto& l : given) l.contains("target") ? ++givenTargets : (givenPlain.push_back(l), 0u);
    for (const auto& l : recorded) l.contains("target") ? ++recordedTargets : (recordedPlain.push_back(l), 0u);
    EXPECT_EQ(recordedPlain, givenPlain);
    EXPECT_EQ(recordedTargets, givenTargets);

    sim::BattleOptions replay;
    replay.map = o.map;
    replay.heroes = o.heroes;
    replay.bot = "idle";
    replay.script = recorded;
    EXPECT_EQ(steady(sim::runBattle(replay)), steady(played));
    qm::Prefs::openInMemory();
}

} // namespace
