#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "UITestSupport.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIDrawList.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

// A 200×200 view at (100, 100) over a list 200 wide hanging from the view's top.
class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        GameObject* view = makeBox("View", canvas, {100, 100, 200, 200});
        scroll = view->AddComponent<ScrollRect>();
        content = createUIObject("Content", view)->GetComponent<RectTransform>();
        content->setAnchors({0, 1}, {1, 1});
        content->pivot = {0.5f, 1};
        setContentHeight(600);
        scroll->content = content;
    }
    void setContentHeight(float h) { content->sizeDelta = {0, h}; }
    float y() const { return content->anchoredPosition.y; }
    // Presses at the view's middle, then moves up by each step in turn.
    void dragUp(const std::vector<float>& steps, bool release = true) {
        Vector2 p{200, 200};
        fingerDown(p);
        for (float s : steps) fingerMove(p += Vector2(0, s));
        if (release) fingerUp(p);
    }

    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

} // namespace

TEST_F(ScrollRectTest, TheContentFollowsTheFingerAndStopsAtItsEdges) {
    scroll->inertia = false;
    // The first 15 px only get the drag going; from there the list moves with the finger.
    dragUp({15, 100}, false);
    EXPECT_FLOAT_EQ(y(), 100);
    fingerMove({200, 1400});
    EXPECT_FLOAT_EQ(y(), 400);  // the list's bottom has reached the view's bottom
    fingerMove({200, 100});
    EXPECT_FLOAT_EQ(y(), 0);  // and its top cannot come down past the view's top
    fingerUp({200, 100});
    EXPECT_FALSE(scroll->dragging());

    fingerDown({200, 200});
    fingerMove({200, 215});
    fingerMove({400, 345});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0);  // sideways is locked
    EXPECT_FLOAT_EQ(y(), 130);
}

TEST_F(ScrollRectTest, ASwipeGlidesOnSlowingDownUntilItStopsEvenWhilePaused) {
    setContentHeight(1200);
    dragUp({20, 20, 20, 20, 20}, false);
    EXPECT_FLOAT_EQ(y(), 80);
    Time::setTimeScale(0);  // the game is paused; the menu still scrolls
    fingerUp({200, 300});
    const float released = y();
    EXPECT_GT(released, 80);  // it glides on from the frame the finger lifts

    float last = released, lastStep = 1e9f;
    for (int i = 0; i < 10; ++i) {
        idle();
        const float step = y() - last;
        EXPECT_GT(step, 0) << i;
        EXPECT_LT(step, lastStep) << i;
        lastStep = step;
        last = y();
    }
    idle(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_GT(y(), released + 100);
    EXPECT_LT(y(), 1000);
}

TEST_F(ScrollRectTest, AGlideEndsAtTheEdgeAndATouchStopsIt) {
    dragUp({20, 60, 60, 60, 60});
    idle(120);
    EXPECT_FLOAT_EQ(y(), 400);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));

    scroll->setVerticalNormalizedPosition(1);
    dragUp({20, 20, 20, 20, 20});
    idle(2);
    fingerDown({200, 200});  // catch it
    const float caught = y();
    idle(30);
    EXPECT_FLOAT_EQ(y(), caught);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtTheTop) {
    setContentHeight(120);
    dragUp({20, 50});
    idle(30);
    EXPECT_FLOAT_EQ(y(), 0);
    fingerDown({200, 200});
    fingerMove({200, 100});
    fingerMove({200, 50});
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(content->canvasRect().yMax(), 300);
}

TEST_F(ScrollRectTest, TheWheelScrollsAndTheNormalizedPositionReadsAndSetsTheView) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    Input::beginFrame();
    Input::feedMouseMove({200, 200});
    Input::feedScroll({0, -2});  // rolled towards the player: further down the list
    frame();
    EXPECT_FLOAT_EQ(y(), 2 * scroll->scrollSensitivity);
    Input::beginFrame();
    Input::feedScroll({0, 10});
    frame();
    EXPECT_FLOAT_EQ(y(), 0);

    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 400);
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(y(), 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
}

TEST_F(ScrollRectTest, DraggingAcrossAButtonInTheListScrollsInsteadOfClicking) {
    GameObject* row = makeBox("Row", content->gameObject(), {0, 500, 200, 100});  // the list's top row
    int clicks = 0;
    row->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });

    dragUp({5, 30, 30});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(row->GetComponent<Button>()->isPressed());
    EXPECT_GT(y(), 0);

    scroll->setVerticalNormalizedPosition(1);
    idle();
    tap({200, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, TheViewClipsWhatItShowsAndWhatCanBeTouched) {
    // Rows 100 high down the list; the view shows rows 0 and 1.
    for (int i = 0; i < 6; ++i)
        makeBox("Row " + std::to_string(i), content->gameObject(), {0, 500.0f - 100.0f * static_cast<float>(i), 200, 100});
    content->anchoredPosition.y = 50;  // row 0 half out at the top, row 2 half in at the bottom

    std::vector<UIQuad> quads;
    for (const UIDrawCommand& c : buildDrawList().commands)
        if (const auto* q = std::get_if<UIQuad>(&c)) quads.push_back(*q);
    ASSERT_EQ(quads.size(), 4u);  // the view itself and rows 0, 1, 2; rows 3 to 5 are left out
    EXPECT_EQ(quads[0].clip, (Rect{0, 0, 1280, 720}));
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_EQ(quads[i].clip, (Rect{100, 100, 200, 200}));
    EXPECT_FLOAT_EQ(quads[1].rect.yMax(), 350);  // row 0 reaches past the view; the clip cuts it

    EXPECT_EQ(EventSystem::RaycastTop({200, 320}), nullptr);  // row 0, but outside the view
    ASSERT_NE(EventSystem::RaycastTop({200, 290}), nullptr);
    EXPECT_EQ(EventSystem::RaycastTop({200, 290})->name(), "Row 0");
}
