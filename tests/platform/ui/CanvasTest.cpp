/*
 * Checks the arithmetic that links a canvas to the screen: a scale factor derived from screen size
 * and settings, a canvas size that is the screen divided by it, and rectangles converted between
 * the two. Tests set the screen or a canvas setting and read the result straight back; the
 * safe-area fitter gets a frame to follow a change. The last tests cover the list of root canvases
 * and the event system that comes with a canvas.
 */
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UITestSupport.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {
class CanvasTest : public UITest {};
} // namespace

TEST_F(CanvasTest, TheScalerFitsTheReferenceLayoutToEveryScreen) {
    struct Case {
        std::string name;
        int width, height;
        Vector2 reference;
        float match;
        float scale;
    };
    // The expected scales fit a blend by powers: the width ratio to the power (1 - match) times
    // the height ratio to the power match. For 2400×1080 the ratios are 1.875 and 1.5, and half
    // way is the root of their product, about 1.677; a plain average of 1.6875 would fail.
    const std::vector<Case> cases = {
        {"the reference screen", 1280, 720, {1280, 720}, 0.5f, 1},
        {"twice the reference", 2560, 1440, {1280, 720}, 0.5f, 2},
        {"full HD against a 720p layout", 1920, 1080, {1280, 720}, 0, 1.5f},
        {"a 20:9 phone keeping the width", 2400, 1080, {1280, 720}, 0, 1.875f},
        {"a 20:9 phone keeping the height", 2400, 1080, {1280, 720}, 1, 1.5f},
        {"a 20:9 phone splitting the difference", 2400, 1080, {1280, 720}, 0.5f, std::sqrt(1.875f * 1.5f)},
        {"a 4:3 tablet against a 1080p layout, by height", 2048, 1536, {1920, 1080}, 1, 1536.0f / 1080},
        {"a small screen shrinks", 640, 360, {1280, 720}, 0.5f, 0.5f},
        {"out of range match counts as 1", 2400, 1080, {1280, 720}, 3, 1.5f},
    };
    Canvas* canvas = makeCanvas()->GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::setScreenSize(c.width, c.height);
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas->size().x, c.width / c.scale, 1e-2);
        EXPECT_NEAR(canvas->size().y, c.height / c.scale, 1e-2);
    }
}

TEST_F(CanvasTest, ElementsKeepTheirCanvasRectAndScaleOnScreen) {
    Application::setScreenSize(2400, 1080);
    auto* canvas = makeCanvas()->GetComponent<Canvas>();
    canvas->matchWidthOrHeight = 1;  // canvas is 1600×720
    GameObject* corner = createUIObject("TopRight", canvas->gameObject());
    auto* rt = corner->GetComponent<RectTransform>();
    rt->setAnchors({1, 1}, {1, 1});
    rt->pivot = {1, 1};
    rt->sizeDelta = {200, 100};

    // Anchor and pivot are both the top right corner, so the origin is the canvas size less
    // sizeDelta: 1600 - 200 and 720 - 100, with y counted upwards. The screen values are these
    // times 1.5.
    const Rect c = rt->canvasRect();
    EXPECT_FLOAT_EQ(c.x, 1400);
    EXPECT_FLOAT_EQ(c.y, 620);
    const Rect s = rt->screenRect();
    EXPECT_FLOAT_EQ(s.x, 2100);
    EXPECT_FLOAT_EQ(s.y, 930);
    EXPECT_FLOAT_EQ(s.width, 300);
    EXPECT_FLOAT_EQ(s.height, 150);
}

TEST_F(CanvasTest, ConstantPixelSizeIgnoresTheScreen) {
    auto* canvas = makeCanvas()->GetComponent<Canvas>();
    canvas->scaleMode = ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 3;
    Application::setScreenSize(2400, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3);
    // 2400 / 3 and 1080 / 3; the reference resolution plays no part.
    EXPECT_EQ(canvas->size(), Vector2(800, 360));
}

TEST_F(CanvasTest, TheSafeAreaIsGivenInCanvasUnitsAndTheFitterFollowsIt) {
    Application::setScreenSize(2400, 1080);
    Application::setSafeArea({120, 60, 2160, 1020});  // a notch on the left, a home bar below
    auto* canvas = makeCanvas()->GetComponent<Canvas>();
    canvas->matchWidthOrHeight = 1;  // 1.5 pixels per unit
    const Rect safe = canvas->safeArea();
    EXPECT_FLOAT_EQ(safe.x, 80);
    EXPECT_FLOAT_EQ(safe.y, 40);
    EXPECT_FLOAT_EQ(safe.width, 1440);
    EXPECT_FLOAT_EQ(safe.height, 680);

    GameObject* hud = createUIObject("Hud", canvas->gameObject());
    hud->AddComponent<SafeAreaFitter>();
    // No frame has been run here since the component was added, so the fitted rectangle must
    // already be in place.
    expectRect(hud->GetComponent<RectTransform>()->canvasRect(), safe);

    // Turning the phone round moves the notch; the fitter follows next frame.
    Application::setSafeArea({0, 60, 2280, 1020});
    frame();
    EXPECT_FLOAT_EQ(hud->GetComponent<RectTransform>()->canvasRect().x, 0);
    EXPECT_FLOAT_EQ(hud->GetComponent<RectTransform>()->canvasRect().width, 1520);
}

TEST_F(CanvasTest, RootCanvasesComeInSortOrderThenCreationOrderAndNestedOnesAreNotRoots) {
    makeCanvas(10, "Popup");
    GameObject* hud = makeCanvas(0, "Hud");
    makeCanvas(10, "Tooltip");
    GameObject* nested = createUIObject("Nested", hud);
    nested->AddComponent<Canvas>()->sortOrder = 99;
    GameObject* hidden = makeCanvas(5, "Hidden");
    hidden->SetActive(false);

    std::vector<std::string> names;
    for (Canvas* c : Canvas::rootCanvases()) names.push_back(c->name());
    // Hud has the lowest order; Popup and Tooltip tie at 10 and keep the order they were made in.
    // Hidden is inactive and left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Hud", "Popup", "Tooltip"}));
    EXPECT_FALSE(nested->GetComponent<Canvas>()->isRootCanvas());
}

TEST_F(CanvasTest, CreatingACanvasBringsOneEventSystem) {
    makeCanvas();
    makeCanvas(1);
    // The second canvas must make do with the existing event system and not add another.
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
    EXPECT_NE(EventSystem::current(), nullptr);
}
