/*
 * Feeds raw touch, mouse, key, scroll and focus events into the static Input class and checks what
 * a game would read back. A frame opens with beginFrame, events are fed after it, and the queries
 * answer at once within that frame. The next beginFrame clears the one-frame edges and deltas and
 * drops touches that have ended. Since Input's state is static and shared by all tests, the
 * fixture resets it before and after each one.
 */
#include "platform/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Log.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::reset();
    }
    void TearDown() override {
        // Several tests finish with a finger or button still down; without this the next user of
        // Input in the process would inherit it.
        Input::reset();
        EngineTest::TearDown();
    }
    // Recorder gets a raw pointer to this. As a fixture member it is destroyed only after TearDown
    // has run.
    Journal j;  // outlives the world's components
};

// Keeps the order of Input::touches(), so one ElementsAre checks the number of touches, their
// order and their phases together.
std::vector<TouchPhase> phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
}

} // namespace

TEST_F(InputTest, ATouchGoesFromBeganThroughMovedAndStationaryToEndedThenDisappears) {
    Input::beginFrame();
    // The finger id is 3 but the touch is read at index 0: GetTouch takes a place in the list, not
    // an id.
    Input::feedTouch(3, TouchPhase::Began, {100, 200});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));

    Input::beginFrame();
    // The delta is summed from where the frame began: (100, 200) to (110, 205) gives (10, 5),
    // while the last event alone would give (6, 2).
    Input::feedTouch(3, TouchPhase::Moved, {104, 203});
    Input::feedTouch(3, TouchPhase::Moved, {110, 205});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));  // both moves of the frame
    EXPECT_EQ(Input::GetTouch(0).startPosition, Vector2(100, 200));

    // Nothing is fed in this frame, so beginFrame itself must turn the held finger Stationary and
    // zero its delta.
    Input::beginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    Input::beginFrame();
    // The end carries a new position, which is taken over. The touch stays readable until the next
    // beginFrame.
    Input::feedTouch(3, TouchPhase::Ended, {112, 205});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(112, 205));

    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapFasterThanAFrameIsSeenAsBeganThenEnded) {
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Began, {50, 50});
    Input::feedTouch(0, TouchPhase::Moved, {52, 50});
    // The touch began in this same frame, so its end is held back until the next one; code that
    // polls for Began would otherwise miss the tap. The position does not wait: it is already (52,
    // 50) while the phase still reads Began.
    Input::feedTouch(0, TouchPhase::Ended, {52, 50});
    EXPECT_THAT(phases(), ElementsAre(TouchPhase::Began));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(52, 50));

    Input::beginFrame();
    EXPECT_THAT(phases(), ElementsAre(TouchPhase::Ended));
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersAreListedInTouchDownOrderAndEachKeepsItsOwnPhase) {
    Input::beginFrame();
    Input::feedTouch(7, TouchPhase::Began, {10, 10});
    Input::beginFrame();
    Input::feedTouch(2, TouchPhase::Began, {20, 20});
    // Finger 7 went down a frame earlier, so its Canceled shows at once, unlike the end of a tap
    // within one frame. It also keeps its first place in the list, although id 2 is lower.
    Input::feedTouch(7, TouchPhase::Canceled, {10, 10});
    Input::feedTouch(9, TouchPhase::Moved, {5, 5});  // never went down: ignored
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_THAT(phases(), ElementsAre(TouchPhase::Canceled, TouchPhase::Began));
    // findTouch searches by finger id and gives null for one that is not down, so callers must
    // check the result.
    ASSERT_NE(Input::findTouch(2), nullptr);
    EXPECT_EQ(Input::findTouch(9), nullptr);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAnErrorAndGivesACanceledTouch) {
    LogCapture log;
    // The result is a reference even when there is no touch. A caller that forgot to check
    // touchCount reads a Canceled touch, which looks like a gesture that is over.
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(log.has(LogLevel::Error, "Input::GetTouch(0) out of range; touchCount is 0"));
}

TEST_F(InputTest, TheHeldLeftButtonIsATouchThatBeginsMovesAndEnds) {
    Input::beginFrame();
    Input::feedMouseMove({300, 400});
    EXPECT_EQ(Input::touchCount(), 0);  // hovering is not touching
    // A button event has no position of its own, so the touch starts at the last mouse position
    // fed, (300, 400).
    Input::feedMouseButton(0, true);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_TRUE(Input::GetTouch(0).fromMouse);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 400));

    Input::beginFrame();
    Input::feedMouseMove({330, 380});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));

    Input::beginFrame();
    Input::feedMouseButton(0, false);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OtherButtonsAreNoTouchAndTheSwitchHidesTheMouseFromTouchesButNotFromPointers) {
    Input::beginFrame();
    Input::feedMouseMove({10, 10});
    Input::feedMouseButton(1, true);
    EXPECT_EQ(Input::touchCount(), 0);

    // Switched off before the press: the held button is then missing from touches but still listed
    // by pointers().
    Input::setMouseAsTouch(false);
    Input::feedMouseButton(0, true);
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_EQ(Input::pointers()[0].fingerId, Input::kMouseFingerId);

    // The button is still held from before, and its touch appears at once without a new press.
    Input::setMouseAsTouch(true);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, MouseButtonsReportDownHeldAndUpPerFrame) {
    Input::beginFrame();
    Input::feedMouseButton(0, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(3));  // no such button

    Input::beginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A click inside one frame shows both edges.
    Input::feedMouseButton(0, false);
    // The button is held from the frame before, so this goes up, down, up. Both edges are
    // remembered for the frame, while GetMouseButton gives only the last state.
    Input::feedMouseButton(0, true);
    Input::feedMouseButton(0, false);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysReportDownHeldAndUpAndIgnoreAutoRepeat) {
    Input::beginFrame();
    Input::feedKey(KeyCode::Escape, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));  // the phone's Back key is Escape
    EXPECT_TRUE(Input::anyKeyDown());

    Input::beginFrame();
    // The key is already down, so a second down event makes no new edge, neither for GetKeyDown
    // nor for anyKeyDown.
    Input::feedKey(KeyCode::Escape, true);  // repeat
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKeyDown());

    Input::beginFrame();
    Input::feedKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::F12));
}

TEST_F(InputTest, TwoFingersAndTheDesktopStandInsFeedTheSamePanAndZoom) {
    struct Case {
        std::string name;
        std::function<void()> act;
        Vector2 pan;
        float zoom;
    };
    // Both fingers land in one frame and move in the next, because a frame in which a finger lands
    // gives no pan or zoom. For the case with pan and zoom, the moves (10, 20) and (14, 20) have
    // the mean (12, 20), and the distance grows from 200 to 204, so zoom is 4.
    auto twoFingers = [](Vector2 a0, Vector2 b0, Vector2 a1, Vector2 b1) {
        Input::beginFrame();
        Input::feedTouch(0, TouchPhase::Began, a0);
        Input::feedTouch(1, TouchPhase::Began, b0);
        Input::beginFrame();
        Input::feedTouch(0, TouchPhase::Moved, a1);
        Input::feedTouch(1, TouchPhase::Moved, b1);
    };
    const std::vector<Case> cases = {
        {"right drag pans",
         [] {
             Input::feedMouseMove({100, 100});
             Input::feedMouseButton(1, true);
             Input::beginFrame();
             Input::feedMouseMove({130, 90});
         },
         {30, -10}, 0},
        {"left drag does not pan",
         [] {
             Input::feedMouseMove({100, 100});
             Input::feedMouseButton(0, true);
             Input::beginFrame();
             Input::feedMouseMove({130, 90});
         },
         {0, 0}, 0},
        {"wheel away zooms in", [] { Input::feedScroll({0, 2}); }, {0, 0}, 2 * Input::wheelZoomStep()},
        {"fingers moving together pan by their mean",
         [&] { twoFingers({100, 100}, {300, 100}, {110, 120}, {314, 120}); }, {12, 20}, 4},
        {"fingers spreading zoom in", [&] { twoFingers({100, 100}, {200, 100}, {90, 100}, {210, 100}); }, {0, 0}, 20},
        {"a finger that just landed makes no jump",
         [] {
             // Finger 0 moves by 5 in the very frame finger 1 lands. Neither that move nor the
             // sudden distance between the two may count.
             Input::beginFrame();
             Input::feedTouch(0, TouchPhase::Began, {100, 100});
             Input::beginFrame();
             Input::feedTouch(1, TouchPhase::Began, {500, 100});
             Input::feedTouch(0, TouchPhase::Moved, {105, 100});
         },
         {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases leave a button or fingers down, which would feed the next case.
        Input::reset();
        c.act();
        EXPECT_EQ(Input::panDelta(), c.pan);
        EXPECT_FLOAT_EQ(Input::zoomDelta(), c.zoom);
        // Scroll lasts one frame. Only the wheel case feeds any, and it must not carry on zooming.
        Input::beginFrame();
        EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
    }
}

TEST_F(InputTest, LosingFocusCancelsTouchesReleasesEverythingAndTellsTheComponents) {
    GameObject::Create("listener")->AddComponent<Recorder>(&j, "r");
    Input::beginFrame();
    Input::feedTouch(0, TouchPhase::Began, {10, 10});
    Input::feedMouseButton(1, true);
    Input::feedKey(KeyCode::Space, true);
    // A new frame puts Began behind the touch, so that the cancel can show at once.
    Input::beginFrame();

    // One call must end all that is held, because releases that happen outside the window may
    // never be fed. Buttons and keys get a normal up edge, so code waiting for a release still
    // sees it.
    Input::feedFocus(false);
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(Input::focusChanged());
    EXPECT_THAT(phases(), ElementsAre(TouchPhase::Canceled));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    Input::feedFocus(false);  // no change, no second call
    Input::beginFrame();
    EXPECT_FALSE(Input::focusChanged());
    Input::feedFocus(true);
    // One Blur although the loss was fed twice: components are told of changes, not of each event.
    EXPECT_THAT(j.of("r.B"), ElementsAre("r.Blur"));
    EXPECT_THAT(j.of("r.F"), ElementsAre("r.Focus"));
}
