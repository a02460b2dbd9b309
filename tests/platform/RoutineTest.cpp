/*
 * Pins down when coroutines resume and when they end. The IE_ routines write to a Journal, a flag
 * or a counter as they go; a test starts one through a component, steps the engine by fixed frames
 * of a sixtieth of a second and compares what was noted with the frame it was due in. Routines
 * that hold a FrameProbe also keep liveFrames up to date, so a test can tell a routine that merely
 * stopped from one whose coroutine frame was really freed.
 */
#include "platform/Engine.h"
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

class RoutineTest : public EngineTest {
protected:
    Journal j;
    int liveFrames = 0;
};

Routine IE_Wait(bool real, double s, bool* done) {
    if (real)
        co_await realSeconds(s);
    else
        co_await seconds(s);
    *done = true;
}

Routine IE_Steps(Journal* j, int* live) {
    FrameProbe probe(live);
    j->add("first");
    co_await nextFrame();
    j->add("second");
    co_await seconds(1);
    j->add("after a second");
    co_await seconds(100);
    j->add("never");
}

Routine IE_EndOfFrame(Journal* j) {
    j->add("begin");
    co_await endOfFrame();
    j->add("end of frame");
    // Awaited while the end-of-frame routines are being resumed; it has to hold until the next
    // frame's end and not be served twice in one pass.
    co_await endOfFrame();
    j->add("end of next frame");
}

// Notes Update and LateUpdate, and starts IE_EndOfFrame from its first Update.
class FrameWatcher : public Component {
public:
    explicit FrameWatcher(Journal* j) : journal(j) {}
    void Update() override {
        journal->add("Update");
        if (!started) {
            started = true;
            StartCoroutine(IE_EndOfFrame(journal));
        }
    }
    void LateUpdate() override { journal->add("LateUpdate"); }
    Journal* journal;
    bool started = false;
};

Routine IE_Child(Journal* j, int* live) {
    FrameProbe probe(live);
    j->add("child start");
    co_await seconds(0.5);
    j->add("child end");
}

// Awaiting a child runs its first segment at once, with no frame between: "parent start" is
// followed by "child start" inside the same StartCoroutine call. When the child ends, the parent
// goes on within the same step.
Routine IE_Parent(Journal* j, int* live) {
    FrameProbe probe(live);
    j->add("parent start");
    co_await IE_Child(j, live);
    j->add("parent after child");
    co_await IE_Child(j, live);
    j->add("parent end");
}

// Waits one frame before throwing, so that the exception leaves from a resume inside Engine::step
// and not from the StartCoroutine call.
Routine IE_Throws(Journal* j) {
    co_await nextFrame();
    j->add("about to throw");
    throw std::runtime_error("bad tile");
}

Routine IE_CatchesChild(Journal* j) {
    try {
        co_await IE_Throws(j);
    } catch (const std::runtime_error& e) {
        j->add(std::string("caught ") + e.what());
    }
}

Routine IE_Forever(int* live, int* resumes) {
    FrameProbe probe(live);
    for (;;) {
        co_await nextFrame();
        ++*resumes;
    }
}

// The second increment is the trap: resumes reaching 2 would mean the engine had resumed a routine
// whose object is inactive.
Routine IE_DeactivateSelf(GameObject* go, int* live, int* resumes) {
    FrameProbe probe(live);
    co_await nextFrame();
    ++*resumes;
    go->SetActive(false);  // ends this very routine; it must not resume again
    co_await nextFrame();
    ++*resumes;
}

// Checks the flag after each step, so a flag set in the first step gives 1; the result is -1 when
// limit steps pass without it. A flag that was already set still costs one step.
int framesUntil(const bool& flag, int limit) {
    for (int n = 1; n <= limit; ++n) {
        Engine::step(Engine::kFixedStep);
        if (flag) return n;
    }
    return -1;
}

} // namespace

// One-second waits at sixty frames a second. Game time is multiplied by timeScale, so scale 2 ends
// the wait after 30 frames and scale 0 never does; the real clock ignores the scale and needs 60
// frames in all three cases.
struct ClockCase {
    const char* name;
    float timeScale;
    bool real;
    int frames;  // -1: never within 600 frames
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure in
// place of its raw bytes; it has to stay in the same namespace as ClockCase.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class RoutineClockTest : public RoutineTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(RoutineClockTest, WaitsFollowTheirClock) {
    const ClockCase c = GetParam();
    Time::setTimeScale(c.timeScale);
    bool done = false;
    GameObject::Create("x")->AddComponent<Host>()->StartCoroutine(IE_Wait(c.real, 1.0, &done));
    EXPECT_EQ(framesUntil(done, 600), c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, RoutineClockTest,
    ::testing::Values(ClockCase{"game_normal", 1, false, 60}, ClockCase{"game_double", 2, false, 30},
                      ClockCase{"game_paused", 0, false, -1}, ClockCase{"real_normal", 1, true, 60},
                      ClockCase{"real_double", 2, true, 60}, ClockCase{"real_paused", 0, true, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, PauseInTheMiddleOfAWaitStretchesIt) {
    bool done = false;
    GameObject::Create("x")->AddComponent<Host>()->StartCoroutine(IE_Wait(false, 1.0, &done));
    Engine::runFrames(30);  // half a second
    Time::setTimeScale(0);
    Engine::runFrames(300);
    EXPECT_FALSE(done);
    Time::setTimeScale(2);
    // The first 30 frames used up 0.5 s and the paused 300 none. The other 0.5 s passes at double
    // speed in 0.25 s, which is 15 frames.
    EXPECT_EQ(framesUntil(done, 600), 15);
}

TEST_F(RoutineTest, FirstSegmentRunsInsideStartCoroutineThenOnePerWait) {
    Host* host = GameObject::Create("x")->AddComponent<Host>();
    Coroutine c = host->StartCoroutine(IE_Steps(&j, &liveFrames));
    EXPECT_THAT(j.events, ElementsAre("first"));
    EXPECT_TRUE(c.running());
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, ElementsAre("first", "second"));
    Engine::runFrames(59);
    EXPECT_EQ(j.events.size(), 2u);
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, ElementsAre("first", "second", "after a second"));

    host->StopCoroutine(c);
    EXPECT_FALSE(c.running());
    // Checked with no step in between: StopCoroutine frees the frame itself and does not leave it
    // for the next frame.
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(Engine::routineCount(), 0);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    GameObject::Create("x")->AddComponent<FrameWatcher>(&j);
    Engine::runFrames(2);
    EXPECT_THAT(j.events, ElementsAre("Update", "begin", "LateUpdate", "end of frame", "Update",
                                      "LateUpdate", "end of next frame"));
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionBeforeTheCallerContinues) {
    GameObject::Create("x")->AddComponent<Host>()->StartCoroutine(IE_Parent(&j, &liveFrames));
    EXPECT_THAT(j.events, ElementsAre("parent start", "child start"));
    EXPECT_EQ(liveFrames, 2);
    // Half a second is 30 frames; in the last of them the first child ends, the parent resumes and
    // the second child starts.
    Engine::runFrames(30);
    EXPECT_THAT(j.events,
                ElementsAre("parent start", "child start", "child end", "parent after child", "child start"));
    EXPECT_EQ(liveFrames, 2);  // the first child's frame is gone, the second is live
    Engine::runFrames(30);
    EXPECT_EQ(j.events.back(), "parent end");
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(Engine::routineCount(), 0);
}

enum class Ending { Deactivate, DeactivateParent, DestroyObject, DestroyComponent, DestroyImmediate, StopAll, Reset };

struct EndingCase {
    const char* name;
    Ending how;
    int framesBeforeGone;  // frames the routine still resumes after the call
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(RoutineEndingTest, RoutineEndsAndItsFramesAreFreed) {
    const EndingCase c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("tower", parent->transform());
    Host* host = go->AddComponent<Host>();
    int resumes = 0;
    Coroutine plain = host->StartCoroutine(IE_Forever(&liveFrames, &resumes));
    host->StartCoroutine(IE_Parent(&j, &liveFrames));  // nested: two frames live
    Engine::runFrames(2);
    ASSERT_EQ(resumes, 2);
    // One frame for IE_Forever, one for IE_Parent and one for the child it is waiting on.
    ASSERT_EQ(liveFrames, 3);

    switch (c.how) {
    case Ending::Deactivate: go->SetActive(false); break;
    case Ending::DeactivateParent: parent->SetActive(false); break;
    case Ending::DestroyObject: Destroy(go); break;
    case Ending::DestroyComponent: Destroy(host); break;
    case Ending::DestroyImmediate: DestroyImmediate(go); break;
    case Ending::StopAll: host->StopAllCoroutines(); break;
    case Ending::Reset: Engine::reset(); break;
    }
    // The deferred Destroy cases get one more resume in the first of these frames, hence 2 + 1
    // there; after that no frame may add to the count.
    Engine::runFrames(5);
    EXPECT_EQ(resumes, 2 + c.framesBeforeGone);
    EXPECT_EQ(liveFrames, 0);
    EXPECT_FALSE(plain.running());
    EXPECT_EQ(Engine::routineCount(), 0);

    if (c.how == Ending::Deactivate) {
        go->SetActive(true);  // coming back does not revive them
        Engine::runFrames(2);
        EXPECT_EQ(resumes, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RoutineEndingTest,
    ::testing::Values(EndingCase{"deactivate", Ending::Deactivate, 0},
                      EndingCase{"deactivate_parent", Ending::DeactivateParent, 0},
                      // Destroy is deferred: the routine still runs in the frame it was called in.
                      EndingCase{"destroy_object", Ending::DestroyObject, 1},
                      EndingCase{"destroy_component", Ending::DestroyComponent, 1},
                      EndingCase{"destroy_immediate", Ending::DestroyImmediate, 0},
                      EndingCase{"stop_all", Ending::StopAll, 0}, EndingCase{"reset", Ending::Reset, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    Host* host = GameObject::Create("x")->AddComponent<Host>();
    int resumes = 0;
    host->StartCoroutine(IE_Forever(&liveFrames, &resumes));
    host->SetEnabled(false);
    Engine::runFrames(3);
    EXPECT_EQ(resumes, 3);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    GameObject* go = GameObject::Create("x");
    int resumes = 0;
    go->AddComponent<Host>()->StartCoroutine(IE_DeactivateSelf(go, &liveFrames, &resumes));
    Engine::runFrames(4);
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(liveFrames, 0);
}

TEST_F(RoutineTest, StartCoroutineOnAnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("hidden");
    Host* host = go->AddComponent<Host>();
    go->SetActive(false);
    LogCapture log;
    Coroutine c = host->StartCoroutine(IE_Steps(&j, &liveFrames));
    EXPECT_FALSE(c.running());
    // The argument IE_Steps(...) is evaluated before StartCoroutine can refuse it, so an empty
    // journal also requires that calling a routine function runs none of its body.
    EXPECT_TRUE(j.events.empty());
    EXPECT_EQ(liveFrames, 0);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Routine not started: object 'hidden' is inactive"));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnErrorOrReachesTheAwaitingRoutine) {
    Host* host = GameObject::Create("x")->AddComponent<Host>();
    LogCapture log;
    Coroutine bad = host->StartCoroutine(IE_Throws(&j));
    host->StartCoroutine(IE_CatchesChild(&j));
    // Both runs of IE_Throws throw in the first frame. The one started directly has nobody to
    // catch it and is logged; the other's exception is thrown again at the co_await in
    // IE_CatchesChild, which then ends normally.
    Engine::runFrames(2);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(log.has(LogLevel::Error, "Routine stopped by an exception: bad tile"));
    EXPECT_EQ(j.count("caught bad tile"), 1);
    EXPECT_EQ(Engine::routineCount(), 0);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int counter = 0;
    bool done = false;
    struct Local {
        // Parameters are copied into the coroutine's frame. Captures of a coroutine lambda would
        // stay in the closure object, which could be gone by the time the routine resumes.
        static Routine run(int* counter, bool* done) {
            co_await waitUntil([counter] { return *counter >= 3; });
            *done = true;
        }
    };
    GameObject::Create("x")->AddComponent<Host>()->StartCoroutine(Local::run(&counter, &done));
    for (int i = 0; i < 2; ++i) {
        ++counter;
        Engine::step(Engine::kFixedStep);
    }
    EXPECT_FALSE(done);
    ++counter;
    Engine::step(Engine::kFixedStep);
    EXPECT_TRUE(done);
}
