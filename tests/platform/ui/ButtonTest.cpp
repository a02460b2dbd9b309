/*
 * Drives a button through simulated finger and mouse input and counts what reaches its onClick
 * listener. The fixture puts one button on a canvas and adds a listener that raises a shared
 * counter, which loops over several cases set back to zero. Around the click rule sit checks on
 * the tint shown in each state, on the event class that carries listeners, and on what survives
 * when the button object is copied.
 */
#include "platform/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/ui/Event.h"
#include "platform/ui/Label.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class ButtonTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
        // Spans x 100..300, y 100..180.
        object = makeBox("Build", canvas, {100, 100, 200, 80});
        button = object->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    Image* image() const { return object->GetComponent<Image>(); }

    GameObject* canvas = nullptr;
    GameObject* object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

constexpr Vector2 kInside{150, 140};
constexpr Vector2 kInsideToo{250, 120};
constexpr Vector2 kOutside{600, 500};

} // namespace

TEST_F(ButtonTest, ClicksOnlyWhenAPressThatBeganOnItIsReleasedOverIt) {
    struct Case {
        std::string name;
        std::vector<Vector2> path;  // down, moves..., up
        int clicks;
    };
    // What counts is where the press began and where it ended: leaving and coming back still
    // clicks, while a press from elsewhere is not adopted on the way in.
    const std::vector<Case> cases = {
        {"tap", {kInside, kInside}, 1},
        {"slide within the button", {kInside, kInsideToo, kInsideToo}, 1},
        {"slide off and let go", {kInside, kOutside, kOutside}, 0},
        {"slide off and back", {kInside, kOutside, kInsideToo, kInsideToo}, 1},
        {"press elsewhere, let go on it", {kOutside, kInside, kInside}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        fingerDown(c.path.front());
        // Stops before the last point, which is the release; a two-point path such as the tap has
        // no moves at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) fingerMove(c.path[i]);
        EXPECT_EQ(clicks, 0);  // nothing before the release
        fingerUp(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(ButtonTest, DoesNothingWhileNotInteractableOrUnderANonInteractableGroup) {
    button->interactable = false;
    tap(kInside);
    // A direct call obeys the flag too, so code cannot click a disabled button.
    button->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image()->tint, button->colors.disabledColor);

    button->interactable = true;
    // The group sits on the canvas, an ancestor, while the button's own flag stays true; either
    // one is enough to block the tap.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    tap(kInside);
    EXPECT_EQ(clicks, 0);

    canvas->GetComponent<CanvasGroup>()->interactable = true;
    tap(kInside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image()->tint, button->colors.normalColor);
}

TEST_F(ButtonTest, ShowsThePressedTintWhileHeldAndLeavesTheImageColourAlone) {
    image()->color = {0.2f, 0.4f, 0.8f, 1};
    fingerDown(kInside);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(image()->tint, button->colors.pressedColor);
    idle(2);
    EXPECT_EQ(image()->tint, button->colors.pressedColor);
    fingerUp(kOutside);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(image()->tint, button->colors.normalColor);
    EXPECT_EQ(image()->color, Vector4(0.2f, 0.4f, 0.8f, 1));
}

TEST_F(ButtonTest, AnIconOnTheButtonPassesTheTapToIt) {
    makeBox("Icon", object, {10, 10, 40, 40});  // an Image, so it is what the finger hits
    // The icon starts at 100 + 10 and spans 110 to 150 both ways, so this point is on it.
    tap({120, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheMouseClicksWithOrWithoutShowingAsATouch) {
    for (bool asTouch : {true, false}) {
        SCOPED_TRACE(asTouch ? "mouse as touch" : "mouse alone");
        clicks = 0;
        // With the mouse also showing as a touch, one press could be seen twice; the count must
        // still be one.
        Input::setMouseAsTouch(asTouch);
        Input::beginFrame();
        Input::feedMouseMove(kInside);
        Input::feedMouseButton(0, true);
        frame();
        Input::beginFrame();
        Input::feedMouseButton(0, false);
        frame();
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonTest, ListenersRunInOrderAndMayRemoveThemselvesWhileRunning) {
    std::vector<std::string> calls;
    Event<int> e;
    int once = 0;
    e.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // The id is known after AddListener returns, so the lambda holds once by reference. Removing
    // itself in the middle of Invoke must not skip c, the listener after it.
    once = e.AddListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        e.RemoveListener(once);
    });
    e.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
    // An empty listener gets 0 and is not added, which the final count of two confirms.
    EXPECT_EQ(e.AddListener(nullptr), 0);

    e.Invoke(1);
    e.Invoke(2);
    EXPECT_THAT(calls, ::testing::ElementsAre("a1", "once1", "c1", "a2", "c2"));
    EXPECT_EQ(e.listenerCount(), 2);
}

TEST_F(ButtonTest, ACopiedButtonKeepsItsRectPictureAndLabelWithoutAWarning) {
    GameObject* caption = createUIObject("Caption", object);
    caption->AddComponent<Label>()->text = "100";
    qm::LogCapture log;
    GameObject* copy = Instantiate(object, object->transform()->parent());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<RectTransform>(), nullptr);
    EXPECT_NE(copy->GetComponent<Image>(), nullptr);
    EXPECT_NE(copy->GetComponent<Button>(), nullptr);
    Transform* copiedCaption = copy->transform()->Find("Caption");
    ASSERT_NE(copiedCaption, nullptr);
    ASSERT_NE(copiedCaption->gameObject()->GetComponent<Label>(), nullptr);
    EXPECT_EQ(copiedCaption->gameObject()->GetComponent<Label>()->text, "100");
    // The message part is evaluated on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}
