// Scripted input: the reader's verdict on each kind of line, and the player
// feeding taps, drags and keys through the same Input path as a finger, and
// handing battle commands over on their frame.
#include "UniqueName.h"
#include "platform/InputScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

class InputScriptTest : public UITest {
protected:
    // The hooks are static and outlive a test, while the lambdas given to them hold references to
    // its locals. Left in place, they would be called with dead references by the next script.
    void TearDown() override {
        InputScript::setCommandHook(nullptr);
        InputScript::setScreenshotHook(nullptr);
        UITest::TearDown();
    }
};

// What the game sees of the first touch and of the Back key, frame by frame.
class InputLog : public Component {
public:
    struct Seen {
        // The real tick, which is already 1 in the first pass, so script frame n shows up here as
        // n + 1.
        int tick;
        TouchPhase phase;
        Vector2 at;
    };
    std::vector<Seen> touches;
    std::vector<std::string> keys;
    void Update() override {
        for (const Touch& t : Input::touches()) touches.push_back({Time::realTickCount(), t.phase, t.position});
        // Down and up are noted on the tick they happen, so a key held over several ticks would
        // still give one entry of each.
        if (Input::GetKeyDown(KeyCode::Back)) keys.push_back("down " + std::to_string(Time::realTickCount()));
        if (Input::GetKeyUp(KeyCode::Back)) keys.push_back("up " + std::to_string(Time::realTickCount()));
    }
};

struct GoodLine {
    const char* text;
    const char* kind;
    int frame;
};

struct BadLine {
    const char* text;
    // The middle of the log message; the test puts the line number before it and "; skipped" after
    // it.
    const char* report;
};

} // namespace

TEST_F(InputScriptTest, GoodLinesAreReadWithTheirKindAndFrame) {
    // One line for each kind. The last has its frame as 12.0: a number with a zero fraction counts
    // as whole, while 1.5 is refused in the table of bad lines.
    const GoodLine lines[] = {
        {R"({"frame": 0, "tap": [10, 20]})", "tap", 0},
        {R"({"frame": 5, "drag": [0, 0, 10, 10], "frames": 3})", "drag", 5},
        {R"({"frame": 7, "key": "Back"})", "key", 7},
        {R"({"frame": 9, "build": [3, 4], "hero": 40011})", "build", 9},
        {R"({"frame": 9, "upgrade": [3, 4]})", "upgrade", 9},
        {R"({"frame": 9, "sell": [3, 4]})", "sell", 9},
        {R"({"frame": 9, "target": [6, 2]})", "target", 9},
        {R"({"frame": 9, "skill": 81001})", "skill", 9},
        {R"({"frame": 9, "speed": 2})", "speed", 9},
        {R"({"frame": 10, "screenshot": "shots/a.png"})", "screenshot", 10},
        {R"({"frame": 12.0, "tap": [1.5, 2.5]})", "tap", 12},
    };
    for (const GoodLine& l : lines) {
        SCOPED_TRACE(l.text);
        LogCapture log;
        InputScript s = InputScript::parse(l.text);
        ASSERT_EQ(s.inputs().size(), 1u);
        EXPECT_EQ(s.inputs()[0].kind, l.kind);
        EXPECT_EQ(s.inputs()[0].frame, l.frame);
        // Lines are numbered from 1, frames from 0.
        EXPECT_EQ(s.inputs()[0].line, 1);
        EXPECT_EQ(s.badLines(), 0);
        EXPECT_TRUE(log.lines().empty());
    }
    // The later frame is written first. Inputs come out sorted by frame, so the key of frame 1 is
    // at index 0 and the drag at index 1, with the default length since it gives none.
    InputScript s = InputScript::parse(
        R"({"frame": 5, "drag": [0, 0, 10, 10]})"
        "\n"
        R"({"frame": 1, "key": "F5"})");
    ASSERT_EQ(s.inputs().size(), 2u);
    EXPECT_EQ(s.inputs()[0].key, KeyCode::F5);  // frame order
    EXPECT_EQ(s.inputs()[1].frames, InputScript::kDefaultDragFrames);
    EXPECT_EQ(s.inputs()[1].to, Vector2(10, 10));
}

TEST_F(InputScriptTest, ABadLineIsReportedWithItsNumberAndSkipped) {
    // When a line has two inputs, the report names them in alphabetical order, "key" before "tap",
    // though the line has them the other way round.
    const BadLine lines[] = {
        {"tap 10 20", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"tap": [1, 2]})", "no \"frame\""},
        {R"({"frame": -1, "tap": [1, 2]})", "\"frame\" must be a whole number from 0"},
        {R"({"frame": 1.5, "tap": [1, 2]})", "\"frame\" must be a whole number from 0"},
        {R"({"frame": "3", "tap": [1, 2]})", "\"frame\" must be a whole number from 0"},
        {R"({"frame": 1})", "no input on the line"},
        {R"({"frame": 1, "jump": true})", "unknown input kind \"jump\""},
        {R"({"frame": 1, "tap": [1, 2], "key": "Back"})", "more than one input on the line (\"key\", \"tap\")"},
        {R"({"frame": 1, "tap": [1]})", "\"tap\" wants [x, y]"},
        {R"({"frame": 1, "tap": ["a", 2]})", "\"tap\" wants [x, y]"},
        {R"({"frame": 1, "drag": [0, 0, 1]})", "\"drag\" wants [x0, y0, x1, y1]"},
        {R"({"frame": 1, "drag": [0, 0, 1, 1], "frames": 0})", "\"frames\" must be a whole number from 1"},
        {R"({"frame": 1, "key": 27})", "\"key\" wants a key name, like \"Back\""},
        {R"({"frame": 1, "key": "Hyper"})", "unknown key \"Hyper\""},
        {R"({"frame": 1, "screenshot": ""})", "\"screenshot\" wants a file name"},
    };
    for (const BadLine& l : lines) {
        SCOPED_TRACE(l.text);
        LogCapture log;
        // Two good lines around it: only the bad one goes, and its number is its own.
        const std::string text = std::string(R"({"frame": 0, "tap": [1, 1]})") + "\n\n" + l.text + "\n" +
                                 R"({"frame": 2, "speed": 1})" + "\n";
        InputScript s = InputScript::parse(text);
        EXPECT_EQ(s.inputs().size(), 2u);
        EXPECT_EQ(s.badLines(), 1);
        EXPECT_TRUE(log.has(LogLevel::Error, std::string("Script line 3: ") + l.report + "; skipped"))
            << (log.lines().empty() ? std::string("no line") : log.lines()[0].text);
    }
}

TEST_F(InputScriptTest, AMissingFileIsRefused) {
    LogCapture log;
    InputScript s;
    // The result tells the caller, and the log names the path.
    EXPECT_FALSE(InputScript::load("/nonexistent/script.jsonl", s));
    EXPECT_TRUE(log.has(LogLevel::Error, "Script: cannot read /nonexistent/script.jsonl"));
}

TEST_F(InputScriptTest, AScriptedTapPressesAnInterfaceButton) {
    GameObject* canvas = makeCanvas();
    GameObject* box = makeBox("Build", canvas, {100, 100, 200, 80});  // x 100..300, y 100..180 from the bottom
    int clicks = 0;
    // The listener hears a click, which needs press and release, so the count shows which frame
    // each half of the tap lands on.
    box->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    // Window points from the top-left: y 580 is 140 up from the bottom of 720.
    InputScript s = InputScript::parse(R"({"frame": 2, "tap": [150, 580]})");
    s.attach();
    InputScript::runFrames(3);  // frames 0, 1, 2: pressed on the last
    EXPECT_EQ(clicks, 0);
    InputScript::runFrames(1);  // released
    EXPECT_EQ(clicks, 1);
    // A script is finished once its last input has been let go, not when it has been pressed.
    EXPECT_TRUE(s.finished());
    InputScript::runFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputScriptTest, APointScaleMapsWindowPointsToPixels) {
    auto* log = GameObject::Create("log")->AddComponent<InputLog>();
    InputScript s = InputScript::parse(R"({"frame": 0, "tap": [100, 60]})");
    // Stands for a window with two pixels to a point in both directions.
    s.setPointScale({2, 2});
    s.attach();
    InputScript::runFrames(1);
    ASSERT_FALSE(log->touches.empty());
    // Scaling comes before the flip: (100, 60) becomes (200, 120), and 120 from the top is 600
    // from the bottom of 720. Flipping first would give a different height.
    EXPECT_EQ(log->touches[0].at, Vector2(200, 720 - 120));
}

// Four frames over 400 points make steps of 100. The press has a frame of its own before the steps
// and the release one after them, so the drag takes six ticks in all.
TEST_F(InputScriptTest, ADragMovesOneStepAFrameThenLetsGo) {
    auto* log = GameObject::Create("log")->AddComponent<InputLog>();
    InputScript s = InputScript::parse(R"({"frame": 1, "drag": [100, 300, 500, 300], "frames": 4})");
    s.attach();
    InputScript::runFrames(10);
    std::vector<std::string> seen;
    // Each touch becomes "tick phase x,y" with the phase as its number: 0 on the press, 1 on the
    // four steps and 3 on the release. The height is 720 - 300 = 420.
    for (const InputLog::Seen& t : log->touches)
        seen.push_back(std::to_string(t.tick) + " " + std::to_string(static_cast<int>(t.phase)) + " " +
                       std::to_string(static_cast<int>(t.at.x)) + "," + std::to_string(static_cast<int>(t.at.y)));
    // Real ticks count from 1; the script's frame 1 is the second tick.
    EXPECT_THAT(seen, ElementsAre("2 0 100,420", "3 1 200,420", "4 1 300,420", "5 1 400,420", "6 1 500,420",
                                  "7 3 500,420"));
    EXPECT_TRUE(s.finished());
}

TEST_F(InputScriptTest, AKeyIsDownOnItsFrameAndUpOnTheNext) {
    auto* log = GameObject::Create("log")->AddComponent<InputLog>();
    InputScript s = InputScript::parse(R"({"frame": 3, "key": "Back"})");
    s.attach();
    InputScript::runFrames(6);
    // Frame 3 is the fourth tick. The script lets go of the key by itself on the next one; no
    // second line is needed.
    EXPECT_THAT(log->keys, ElementsAre("down 4", "up 5"));
}

TEST_F(InputScriptTest, BattleCommandsAreHandedOverOnTheirFrameBeforeItsUpdate) {
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto* counter = GameObject::Create("battle")->AddComponent<Counter>();
    std::vector<std::string> got;
    // Notes how many updates had run when the command came. Frames 0 to 4 make five, so "at 5"
    // proves that a command of frame 5 comes before that frame's own Update; after it, the count
    // would be 6.
    InputScript::setCommandHook([&](const nlohmann::json& c) {
        got.push_back(c.dump() + " at " + std::to_string(counter->updates));
    });
    InputScript s = InputScript::parse(
        R"({"frame": 5, "build": [3, 4], "hero": 40011})"
        "\n"
        R"({"frame": 5, "speed": 2})"
        "\n"
        R"({"frame": 9, "skill": 81001})");
    s.attach();
    InputScript::runFrames(12);
    // The JSON library writes keys in sorted order, so "build" comes before "frame" here. The two
    // commands of frame 5 keep the order they have in the script.
    EXPECT_THAT(got, ElementsAre(R"({"build":[3,4],"frame":5,"hero":40011} at 5)",
                                 R"({"frame":5,"speed":2} at 5)", R"({"frame":9,"skill":81001} at 9)"));
}

// With nobody to take them, these inputs give a warning with their line number and the script
// plays on: the second line is still reached after the first is skipped.
TEST_F(InputScriptTest, WithoutHooksCommandsAndScreenshotsAreReported) {
    LogCapture log;
    InputScript s = InputScript::parse(
        R"({"frame": 0, "sell": [1, 1]})"
        "\n"
        R"({"frame": 0, "screenshot": "a.png"})");
    s.attach();
    InputScript::runFrames(1);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Script line 1: nothing here takes \"sell\" commands; skipped"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "Script line 2: no window to take a screenshot of; skipped"));

    std::vector<std::string> shots;
    // The hook is set before the second script plays. It gets just the file name, and saving a
    // picture is left to whoever set it.
    InputScript::setScreenshotHook([&](const std::string& f) { shots.push_back(f); });
    InputScript again = InputScript::parse(R"({"frame": 1, "screenshot": "b.png"})");
    // Takes over from the first script, which is still alive and was attached until now.
    again.attach();
    InputScript::runFrames(2);
    EXPECT_THAT(shots, ElementsAre("b.png"));
}

TEST_F(InputScriptTest, AScriptReadFromAFilePlaysLikeItsText) {
    // The suffix keeps test runs going on at the same time from writing to each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("qm_input_script_test-" + qmtest::uniqueSuffix() + ".jsonl");
    {
        // The inner block closes the stream, so the text is on disk before it is read. The lines
        // end in "\r\n", and the "\r" must not spoil them.
        std::ofstream out(file);
        out << R"({"frame": 0, "key": "Back"})" << "\r\n" << R"({"frame": 2, "key": "Back"})" << "\r\n";
    }
    auto* log = GameObject::Create("log")->AddComponent<InputLog>();
    InputScript s;
    ASSERT_TRUE(InputScript::load(file.string(), s));
    // Removed before the first frame, which works because load has read the whole script by then.
    std::filesystem::remove(file);
    s.attach();
    InputScript::runFrames(5);
    // The key goes up on tick 2 and down again on tick 3, so two presses on neighbouring frames
    // stay apart.
    EXPECT_THAT(log->keys, ElementsAre("down 1", "up 2", "down 3", "up 4"));
}

TEST_F(InputScriptTest, AScriptThatGoesStopsPlaying) {
    {
        // The player keeps the address of the script, not a copy, so a script has to live as long
        // as it is meant to play. Leaving this block detaches it in the middle of its run, before
        // frame 1.
        InputScript s = InputScript::parse(R"({"frame": 1, "key": "Back"})");
        s.attach();
        EXPECT_EQ(InputScript::attached(), &s);
    }
    EXPECT_EQ(InputScript::attached(), nullptr);
    InputScript::runFrames(3);  // the hook is gone with it: nothing dangles
}
