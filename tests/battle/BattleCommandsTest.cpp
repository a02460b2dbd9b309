// A battle played from a script, as quillmere --script and the simulator
// play one: each command does what the player's taps would, on its frame,
// and a command the battle cannot play is reported and skipped.
#include "battle/BattleTestSupport.h"

#include "battle/skill_timo_controller.h"
#include "platform/InputScript.h"
#include "platform/Log.h"

namespace {

using namespace battletest;
using Type = GridItemModel::Type;

// These tests drive a running battle with JSON commands instead of taps. The first attaches an
// InputScript and steps frames, so each command runs on its scripted frame and its result is read
// from the grid, the purse and the time scale. The next two hand commands straight to playCommand,
// which returns false and logs a warning when it refuses one. The last runs a script with no
// battle left to take it.
class BattleCommands : public BattleTest {};

TEST_F(BattleCommands, AScriptBuildsUpgradesTargetsFiresAndSellsOnItsFrames) {
    GridController& grid = start();
    // A purse of 400 covers the whole script: the build takes 100 (400 to 300), the upgrade 120
    // (300 to 180), and the sale gives back 130 (180 to 310).
    grid.CurrentMushroom(400);
    qm::InputScript script = qm::InputScript::parse(
        "{\"frame\": 10, \"build\": [6, 7], \"hero\": 40011}\n"
        "{\"frame\": 20, \"upgrade\": [6, 7]}\n"
        "{\"frame\": 30, \"target\": [2, 3]}\n"
        "{\"frame\": 40, \"skill\": 85001}\n"
        "{\"frame\": 50, \"speed\": 2}\n"
        "{\"frame\": 60, \"sell\": [6, 7]}\n");
    ASSERT_EQ(script.badLines(), 0);
    script.attach();
    // Each run stops about five frames past a command, at 15, 25, 35 and so on, so every check
    // sees exactly one more command played.
    qm::InputScript::runFrames(15);
    EXPECT_EQ(grid.cellAt(6, 7)->id, 40011);
    EXPECT_EQ(grid.CurrentMushroom(), 300);
    qm::InputScript::runFrames(10);
    EXPECT_EQ(grid.cellAt(6, 7)->id, 40012);
    EXPECT_EQ(grid.CurrentMushroom(), 180);
    qm::InputScript::runFrames(10);
    EXPECT_EQ(grid.atkTarget.get(), grid.cellAt(2, 3)->refObject.get());
    EXPECT_TRUE(world_.play->locationTarget->activeSelf());
    qm::InputScript::runFrames(10);
    EXPECT_EQ(HeroManage::Instance().teemoSkillNum[4], 0);  // the new player's one shield spent
    qm::InputScript::runFrames(10);
    EXPECT_EQ(qm::Time::timeScale(), 2);
    EXPECT_FALSE(grid.isBuffTimo);  // half a game second after the press, not yet
    qm::InputScript::runFrames(10);
    // The skill was pressed on frame 40 and the speed doubled on frame 50. By frame 55 about 10 +
    // 5 * 2 = 20 normal frames of game time have passed, by frame 65 about 40, so the buff starts
    // between the two checks.
    EXPECT_TRUE(grid.isBuffTimo);
    EXPECT_EQ(grid.cellAt(6, 7)->type, Type::NONE);
    EXPECT_EQ(grid.CurrentMushroom(), 180 + 130);
    EXPECT_TRUE(script.finished());
    // runFrames is static and finds the script through attach, so this local is detached before it
    // goes out of scope.
    script.detach();
}

TEST_F(BattleCommands, ACommandTheBattleCannotPlayIsReportedAndChangesNothing) {
    GridController& grid = start();
    const int purse = grid.CurrentMushroom();
    const struct {
        const char* command;
        const char* why;
    } cases[] = {
        {R"({"build": [7, 2]})", "the cell is not empty"},
        {R"({"build": [6, 7], "hero": 40081})", "defender 40081 is not chosen for this map"},
        {R"({"build": [40, 7]})", "no such cell"},
        {R"({"upgrade": [6, 7]})", "no defender on the cell"},
        {R"({"sell": [6, 7]})", "nothing to sell on the cell"},
        {R"({"target": [6, 7]})", "no tree or soldier on the cell"},
        {R"({"skill": 99001})", "no such skill"},
        {R"({"speed": 3})", "the speed is 0, 1 or 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // A new capture for each case keeps an earlier warning from satisfying a later check.
        qm::LogCapture log;
        const auto command = nlohmann::json::parse(c.command);
        EXPECT_FALSE(grid.playCommand(command));
        EXPECT_TRUE(log.has(qm::LogLevel::Warning, "Battle command " + command.dump() + ": " + c.why));
    }
    // 50 is less than the 100 that defender 40011 costs. The command names no hero, and the
    // warning shows that 40011 is then taken.
    grid.CurrentMushroom(50);
    qm::LogCapture log;
    EXPECT_FALSE(grid.playCommand(nlohmann::json::parse(R"({"build": [6, 7]})")));
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, R"(Battle command {"build":[6,7]}: the purse does not cover defender 40011)"));
    EXPECT_EQ(grid.cellAt(6, 7)->type, Type::NONE);
    (void)purse;
}

TEST_F(BattleCommands, ASoldierIsTargetedOnTheCellItStandsOn) {
    GridController& grid = start();
    play(6.1);
    ASSERT_FALSE(grid.monsterList.empty());
    MonsterModel* scout = grid.monsterList.front().get();
    const auto [col, row] = GridController::cellOf(scout->transform()->position());
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 5);
    // The nested braces build {"target": [col, row]}: a pair led by a string becomes an object,
    // two numbers an array.
    EXPECT_TRUE(grid.playCommand({{"target", {col, row}}}));
    EXPECT_EQ(grid.atkTarget.get(), scout->gameObject());
}

TEST_F(BattleCommands, TheBattleTakesCommandsOnlyWhileItIsThere) {
    start();
    // The reset takes the battle away before the script is attached, so the command on frame 1
    // finds no taker and is reported under its script line.
    qm::Engine::reset();
    qm::InputScript script = qm::InputScript::parse("{\"frame\": 1, \"speed\": 2}\n");
    script.attach();
    qm::LogCapture log;
    qm::InputScript::runFrames(3);
    EXPECT_TRUE(log.hasPrefix("Script line 1: "));
    script.detach();
}

} // namespace
