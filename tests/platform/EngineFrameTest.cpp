// The frame function: whole 1/60 s ticks from the real time, as many game
// ticks per real tick as the speed buttons say, the cap after a stall, and
// the interface going on while the battle is paused.
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// Input is cleared on both sides of a test, so a finger or key left down by one case cannot turn
// up in the next Watcher's counts.
class EngineFrameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::reset();
    }
    void TearDown() override {
        Input::reset();
        EngineTest::TearDown();
    }
};

// What a panel's Update sees each pass.
class Watcher : public Component {
public:
    // One per pass of Update. With the time scale at 0 or 0.5 this runs ahead of the game tick
    // count.
    int updates = 0;
    std::vector<float> deltas, unscaled;
    // Summed over all passes, so a tap that stayed Began for two passes of one frame would count
    // as 2.
    int touchesBegan = 0;
    void Update() override {
        ++updates;
        deltas.push_back(Time::deltaTime());
        unscaled.push_back(Time::unscaledDeltaTime());
        for (const Touch& t : Input::touches()) touchesBegan += t.phase == TouchPhase::Began;
    }
};

struct FrameCase {
    const char* name;
    std::vector<double> frames;  // real frame times fed to Engine::frame
    int repeat;                  // the sequence, this many times
    float scale;
    // Passes follow from the two tick counts: a real tick makes one pass per game tick, and still
    // one pass when it has none. At half speed 60 real ticks give 30 game ticks but 60 passes.
    int realTicks;
    int gameTicks;
    int passes;  // of Update
    double gameTime;
    double realTime;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class EngineFrameTable : public EngineFrameTest, public ::testing::WithParamInterface<FrameCase> {};

// Each row is checked through the return values, the counters in Time and the Watcher, so a tick
// that is counted but not run, or run but not counted, fails the row.
TEST_P(EngineFrameTable, RealTimeBecomesWholeTicks) {
    const FrameCase& c = GetParam();
    Watcher* w = GameObject::Create("panel")->AddComponent<Watcher>();
    Time::setTimeScale(c.scale);
    int ticks = 0;
    for (int r = 0; r < c.repeat; ++r)
        for (double dt : c.frames) ticks += Engine::frame(dt);
    EXPECT_EQ(ticks, c.realTicks);
    EXPECT_EQ(Time::realTickCount(), c.realTicks);
    EXPECT_EQ(Time::frameCount(), c.gameTicks);
    EXPECT_EQ(Time::updateCount(), c.passes);
    EXPECT_EQ(w->updates, c.passes);
    // Exact: the clocks are counts of ticks, not sums of frame times.
    EXPECT_EQ(Time::timeAsDouble(), c.gameTime);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), c.realTime);
    // Less than one step may be carried over. A 0.5 s stall is worth 30 ticks and 8 of them run;
    // if the other 22 stayed in the residual, the frame after the stall would run another 8
    // instead of its own one, and "stall_then_on_time" would end at 16, not 9.
    EXPECT_LT(Engine::residual(), Engine::kFixedStep);
}

constexpr double kTick = 1.0 / 60.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// In "uneven_frames" 10 ms gives no tick, 20 ms gives one, and at 30 ms the carried time is still
// about 13.3 ms, short of a second. A NaN added to the carried time would stay there for good, so
// the bad times must be turned away before the sum.
INSTANTIATE_TEST_SUITE_P(
    Frames, EngineFrameTable,
    ::testing::Values(
        FrameCase{"one_tick_a_frame", {kTick}, 60, 1, 60, 60, 60, 1.0, 1.0},
        FrameCase{"an_hour_without_drift", {kTick}, 216000, 1, 216000, 216000, 216000, 3600.0, 3600.0},
        FrameCase{"double_speed_two_game_ticks", {kTick}, 60, 2, 60, 120, 120, 2.0, 1.0},
        FrameCase{"paused_no_game_tick_but_a_pass", {kTick}, 60, 0, 60, 0, 60, 0.0, 1.0},
        FrameCase{"half_speed_every_other_tick", {kTick}, 60, 0.5f, 60, 30, 60, 0.5, 1.0},
        FrameCase{"120_hz_display", {1.0 / 120}, 120, 1, 60, 60, 60, 1.0, 1.0},
        FrameCase{"30_hz_display", {1.0 / 30}, 30, 1, 60, 60, 60, 1.0, 1.0},
        FrameCase{"30_hz_display_double_speed", {1.0 / 30}, 30, 2, 60, 120, 120, 2.0, 1.0},
        FrameCase{"uneven_frames", {0.010, 0.010, 0.010}, 1, 1, 1, 1, 1, 1 / 60.0, 1 / 60.0},
        FrameCase{"stall_capped_at_eight", {0.5}, 1, 1, 8, 8, 8, 8 / 60.0, 8 / 60.0},
        FrameCase{"stall_then_on_time", {0.5, kTick}, 1, 1, 9, 9, 9, 9 / 60.0, 9 / 60.0},
        FrameCase{"bad_times_count_as_none", {-1.0, kNaN, 0.0}, 1, 1, 0, 0, 0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Update and real-time waits go on at scale 0, while a wait in game time stands still until the
// scale is raised again.
TEST_F(EngineFrameTest, ThePauseKeepsTheInterfaceRunningWithNoGameTime) {
    Watcher* w = GameObject::Create("panel")->AddComponent<Watcher>();
    bool realDone = false, gameDone = false;
    auto* host = GameObject::Create("result screen")->AddComponent<Watcher>();
    // The flag is passed as a pointer parameter, not captured. Parameters are copied into the
    // coroutine frame, but captures live in the lambda object, which is gone at the end of this
    // statement, before the routine resumes.
    host->StartCoroutine([](bool* done) -> Routine {
        co_await realSeconds(0.5);
        *done = true;
    }(&realDone));
    host->StartCoroutine([](bool* done) -> Routine {
        // Measured on the game clock, which stays at 0 through the paused frames, so this wait
        // makes no progress there.
        co_await seconds(0.5);
        *done = true;
    }(&gameDone));
    int frames = 0;
    host->StartCoroutine([](int* n) -> Routine {
        // Has no end of its own; it goes when TearDown resets the engine. No frame runs between
        // the end of the test body and that reset, so the pointer to the local counter is not used
        // after its time.
        for (;;) {
            ++*n;
            co_await nextFrame();
        }
    }(&frames));
    Time::setTimeScale(0);
    // 40 ticks are about 0.67 s of real time, enough for the 0.5 s real wait to finish.
    for (int i = 0; i < 40; ++i) Engine::frame(kTick);

    EXPECT_EQ(w->updates, 40);
    EXPECT_THAT(w->deltas, ::testing::Each(0.0f));
    EXPECT_THAT(w->unscaled, ::testing::Each(static_cast<float>(kTick)));
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(frames, 41);  // the first segment, then one a pass
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    EXPECT_EQ(Time::frameCount(), 0);

    Time::setTimeScale(1);
    // 30 ticks at scale 1 are exactly the 0.5 s of game time the second routine still has to wait:
    // the pause took nothing off it and added nothing.
    for (int i = 0; i < 30; ++i) Engine::frame(kTick);
    EXPECT_TRUE(gameDone);
}

// Two game ticks share one real tick, and so one set of touches. Unless Began is taken away after
// the first pass, a single tap would press a button twice.
TEST_F(EngineFrameTest, AtDoubleSpeedATapIsSeenByTheFirstGameTickOnly) {
    Watcher* w = GameObject::Create("panel")->AddComponent<Watcher>();
    Time::setTimeScale(2);
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Began, {100, 100});
    Engine::frame(kTick);
    EXPECT_EQ(w->updates, 2);
    EXPECT_EQ(w->touchesBegan, 1);
    EXPECT_THAT(w->deltas, ::testing::ElementsAre(static_cast<float>(kTick), static_cast<float>(kTick)));
    // Real time moves once a real tick: the second game tick stands for none.
    EXPECT_THAT(w->unscaled, ::testing::ElementsAre(static_cast<float>(kTick), 0.0f));
}

TEST_F(EngineFrameTest, AfterAStallThePressesOfTheFrameAreSeenOnce) {
    Watcher* w = GameObject::Create("panel")->AddComponent<Watcher>();
    Engine::frame(kTick);
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Began, {100, 100});
    // 0.25 s is worth 15 ticks, so the cap applies, and Began must show in just one of the passes
    // that run.
    EXPECT_EQ(Engine::frame(0.25), Engine::kMaxTicksPerFrame);
    EXPECT_EQ(w->touchesBegan, 1);
}

TEST_F(EngineFrameTest, PausingDuringADoubleSpeedTickStopsItsSecondGameTick) {
    struct PauseButton : Component {
        // The scale changes in the middle of a real tick that had two game ticks due. The engine
        // has to look at the scale again between passes; a count fixed at the start would let the
        // battle move one tick after the pause.
        void Update() override { Time::setTimeScale(0); }
    };
    GameObject::Create("pause")->AddComponent<PauseButton>();
    Time::setTimeScale(2);
    Engine::frame(kTick);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(Time::timeAsDouble(), kTick);
}

// Rendering belongs to the frame and input to the real tick. The first frame has no tick and still
// renders.
TEST_F(EngineFrameTest, TheRenderHookRunsOnceAFrameWhateverTheTicks) {
    int renders = 0, inputs = 0;
    Engine::setRenderHook([&] { ++renders; });
    Engine::setInputHook([&] { ++inputs; });
    EXPECT_EQ(Engine::frame(0.004), 0);
    // The 4 ms left from the frame before are added to 50 ms: 54 ms is 3.24 ticks, so three run.
    EXPECT_EQ(Engine::frame(3 * kTick), 3);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(inputs, 3);  // once a real tick
}

TEST_F(EngineFrameTest, AFrameInsideAFrameIsRefused) {
    struct Nested : Component {
        // Without the refusal this would call itself without end, since each inner frame would run
        // Update again.
        void Update() override { Engine::frame(kTick); }
    };
    GameObject::Create("nested")->AddComponent<Nested>();
    LogCapture log;
    Engine::frame(kTick);
    EXPECT_TRUE(log.has(LogLevel::Error, "Engine::frame called inside a frame; ignored"));
    EXPECT_EQ(Time::realTickCount(), 1);
}

// Time scale works on a direct step as it does on a frame: one real tick, two game ticks, and a
// game clock at 2/60 s.
TEST_F(EngineFrameTest, StepIsOneRealTickAtTheTimeScale) {
    Watcher* w = GameObject::Create("panel")->AddComponent<Watcher>();
    Time::setTimeScale(2);
    Engine::step(kTick);
    EXPECT_EQ(w->updates, 2);
    EXPECT_EQ(Time::realTickCount(), 1);
    EXPECT_EQ(Time::timeAsDouble(), 2 * kTick);
}

} // namespace
