// The small screen helpers: the safe-area fit, facing the camera, the
// camera's slot and the background strip.
#include "camera/BgRepeatManager.h"
#include "camera/CameraController.h"
#include "camera/ObjLookAtCam.h"
#include "camera/ScreenScalerSafeArea.h"

#include "core/GS.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/ui/Canvas.h"

#include "scenes/SceneTestSupport.h"

#include <string>

namespace {

using namespace qm;

// Builds small scenes in code and checks the screen helpers by the state they leave behind. The
// SafeAreaFit cases get a canvas with one panel from makeFit, then either step a frame so that the
// component places the panel, or call one of its methods directly. Screen size and safe area are
// static state of Application, so each case that reads a placement sets them first. The
// ScreenHelpers cases need no canvas: they create a bare object, add the component under test and
// read back its transform, its static slot or its list of copies.
class SafeAreaFit : public test::SceneTest {
protected:
    // The component goes on the canvas, and the panel it resizes is a child of that canvas. Both
    // rectangles are wired by hand here, so a test can take one away again before it calls the
    // component.
    ScreenScalerSafeArea* makeFit() {
        GameObject* canvas = ui::createCanvas("Canvas");
        GameObject* panel = ui::createUIObject("SafeArea", canvas);
        auto* fit = canvas->AddComponent<ScreenScalerSafeArea>();
        fit->CanvasRTrans = canvas->GetComponent<ui::RectTransform>();
        fit->panelSafeAreaRTrans = panel->GetComponent<ui::RectTransform>();
        return fit;
    }
};

// Wherever the device's notch and home bar are, the panel covers exactly
// the safe part of the screen.
TEST_F(SafeAreaFit, ThePanelShrinksToTheSafeArea) {
    // The safe area is x, y, width and height in pixels, with y counted from the bottom. In the
    // second row 80 + 2220 = 2300 leaves 40 pixels free on the right, and 21 + 1059 = 1080 reaches
    // the top edge.
    const struct {
        const char* device;
        int width, height;
        SafeArea safe;
    } cases[] = {
        {"no notch", 1920, 1080, {0, 0, 1920, 1080}},
        {"notch on the left, home bar", 2340, 1080, {80, 21, 2220, 1059}},
        {"notch on the right", 2400, 1080, {0, 0, 2310, 1080}},
        {"rounded corners all round", 2960, 1440, {72, 30, 2816, 1380}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Every pass builds its own canvas, so the one from the previous row has to go first.
        Engine::reset();
        Application::setScreenSize(c.width, c.height);
        Application::setSafeArea(c.safe);
        ScreenScalerSafeArea* fit = makeFit();
        frames(1);
        const ui::Rect r = fit->panelSafeAreaRTrans->screenRect();
        EXPECT_NEAR(r.x, c.safe.x, 0.05f);
        EXPECT_NEAR(r.y, c.safe.y, 0.05f);
        EXPECT_NEAR(r.width, c.safe.width, 0.05f);
        EXPECT_NEAR(r.height, c.safe.height, 0.05f);
    }
}

TEST_F(SafeAreaFit, TheFormulaGivesTheNotchedPanelsPlacement) {
    Application::setScreenSize(2340, 1080);
    Application::setSafeArea({80, 21, 2220, 1059});
    ScreenScalerSafeArea* fit = makeFit();
    frames(1);
    const ui::Rect c = fit->CanvasRTrans->rect();
    // Canvas units per screen pixel, one factor for each axis. Before scaling, the panel must be
    // 2340 - 2220 = 120 narrower and 1080 - 1059 = 21 lower than the canvas, hence the negative
    // sizeDelta. Its centre moves 1110 + 80 - 1170 = 20 to the right and 529.5 + 21 - 540 = 10.5
    // up.
    const float kx = c.width / 2340, ky = c.height / 1080;
    const ui::RectTransform* panel = fit->panelSafeAreaRTrans.get();
    EXPECT_NEAR(panel->sizeDelta.x, -(c.width - 2220 * kx), 1e-3f);
    EXPECT_NEAR(panel->sizeDelta.y, -(c.height - 1059 * ky), 1e-3f);
    EXPECT_NEAR(panel->anchoredPosition.x, 2220 * kx / 2 + 80 * kx - c.width / 2, 1e-3f);
    EXPECT_NEAR(panel->anchoredPosition.y, -(c.height / 2 - (1059 * ky / 2 + 21 * ky)), 1e-3f);
}

TEST_F(SafeAreaFit, TurningTheDeviceMovesThePanelWithTheNotch) {
    Application::setScreenSize(2340, 1080);
    Application::setSafeArea({80, 0, 2260, 1080});
    ScreenScalerSafeArea* fit = makeFit();
    frames(1);
    // The same component has to notice the change by itself on the next frame. The width stays
    // 2260 and only the origin moves, so a check on the size alone would not catch a stale
    // placement.
    Application::setSafeArea({0, 0, 2260, 1080});  // the notch is now on the right
    frames(1);
    EXPECT_NEAR(fit->panelSafeAreaRTrans->screenRect().x, 0, 0.05f);
    EXPECT_NEAR(fit->panelSafeAreaRTrans->screenRect().xMax(), 2260, 0.05f);
}

TEST_F(SafeAreaFit, AMissingPanelIsReportedOnlyInDebugBuilds) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        GS::isDebug = debug;
        // Made anew in each pass, so an error logged in the debug pass cannot count in the other
        // one. The call must also return normally without its panel in both passes.
        LogCapture log;
        ScreenScalerSafeArea* fit = makeFit();
        fit->panelSafeAreaRTrans.reset();
        fit->ApplySafeArea_FollowCanvas();
        EXPECT_EQ(log.hasPrefix(LogLevel::Error, "Error ApplySafeArea_FollowCanvas: "), debug);
    }
}

TEST_F(SafeAreaFit, TheResolutionScalerKeepsTheHeightOnWideScreens) {
    // A match of 1 scales by height alone, 0.5 weighs width and height equally. 1200 x 1920 is
    // upright too but still gets 1: its width / height is 0.625, against 0.5625 for 1080 x 1920,
    // so the switch lies between those two ratios.
    const struct {
        int width, height;
        float match;
    } cases[] = {{2340, 1080, 1}, {1280, 720, 1}, {1200, 1920, 1}, {1080, 1920, 0.5f}, {720, 1600, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Application::setScreenSize(c.width, c.height);
        ScreenScalerSafeArea* fit = makeFit();
        fit->resolutionScaler();
        EXPECT_EQ(fit->GetComponent<ui::Canvas>()->matchWidthOrHeight, c.match);
    }
    LogCapture log;
    GameObject::Create("NoCanvas")->AddComponent<ScreenScalerSafeArea>()->resolutionScaler();
    EXPECT_TRUE(log.has(LogLevel::Error, "Error resolutionScaler: no canvas on NoCanvas"));
}

using ScreenHelpers = test::SceneTest;

TEST_F(ScreenHelpers, ALabelInTheWorldKeepsFacingTheCamera) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform()->setPosition({0, 8, -10});
    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->setPosition({3, 0, 2});
    sign->AddComponent<ObjLookAtCam>();
    frames(1);
    const Vector3 toEye = glm::normalize(eye->transform()->position() - sign->transform()->position());
    // The sign's forward axis points at the camera, not away from it. A dot product above 0.9999
    // allows an error of about 0.8 degrees.
    EXPECT_GT(glm::dot(sign->transform()->forward(), toEye), 0.9999f);

    // Moving the camera after the first frame shows that the sign turns again later and not just
    // once at the start.
    eye->transform()->setPosition({-6, 4, 5});
    frames(1);
    const Vector3 toEyeNow = glm::normalize(eye->transform()->position() - sign->transform()->position());
    EXPECT_GT(glm::dot(sign->transform()->forward(), toEyeNow), 0.9999f);
}

TEST_F(ScreenHelpers, TheCameraControllerIsReachedThroughItsSlot) {
    auto* controller = GameObject::Create("Camera")->AddComponent<CameraController>();
    EXPECT_EQ(CameraController::ins.get(), controller);
    // The slot is filled without a frame being stepped, and it must read as null once the reset
    // has destroyed the controller. The raw pointer above may not be used after this.
    Engine::reset();
    EXPECT_EQ(CameraController::ins.get(), nullptr);
}

TEST_F(ScreenHelpers, TheBackgroundStripMirrorsEveryOtherCopyUpToItsEnd) {
    auto* strip = GameObject::Create("Strip")->AddComponent<BgRepeatManager>();
    strip->bgRepeatTemplate = Template::parse(R"({"scale": [1, 2, 3]})", "test/bg", "Bg");
    strip->distanceInterval = 10;
    strip->distanceMax = 25;
    strip->GenerateBgRepeatManager();
    ASSERT_EQ(strip->lstBgRepeat.size(), 4u);  // 0, 10, 20 and 30, the first at or past 25
    for (size_t k = 0; k < strip->lstBgRepeat.size(); ++k) {
        const Transform* t = strip->lstBgRepeat[k]->transform();
        EXPECT_EQ(strip->lstBgRepeat[k]->name, "BgRepeat");
        EXPECT_EQ(t->parent(), strip->transform());
        EXPECT_EQ(t->localPosition(), Vector3(10.0f * k, 0, 0));
        // The template's x scale of 1 changes sign on even copies, the first included: copy 0 has
        // -1, copy 1 has 1, copy 2 has -1. The y and z scales stay as the template gives them.
        EXPECT_EQ(t->localScale(), Vector3(k % 2 == 0 ? -1 : 1, 2, 3));
    }
}

TEST_F(ScreenHelpers, TheBackgroundStripNeedsATemplateAndAStep) {
    auto* empty = GameObject::Create("Empty")->AddComponent<BgRepeatManager>();
    empty->distanceInterval = 10;
    empty->distanceMax = 50;
    empty->GenerateBgRepeatManager();
    EXPECT_TRUE(empty->lstBgRepeat.empty());

    // A strip whose copies never move on would never end: one copy only.
    LogCapture log;
    auto* stuck = GameObject::Create("Stuck")->AddComponent<BgRepeatManager>();
    // An empty description still counts as a template, so here it is the step, left unset, that
    // stops the strip after one copy.
    stuck->bgRepeatTemplate = Template::parse("{}", "test/bg", "Bg");
    stuck->distanceMax = 50;
    stuck->GenerateBgRepeatManager();
    EXPECT_EQ(stuck->lstBgRepeat.size(), 1u);
    EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "BgRepeatManager: distanceInterval must be above 0"));
}

} // namespace
