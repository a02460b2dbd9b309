// A point of the 3D map as a position on the screen canvas, and the close
// button of simple panels.
#include "core/CanvasSwitcher.h"
#include "screens/DisableObject.h"

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "sound/SoundManager.h"

#include "platform/EngineTestSupport.h"
#include "scenes/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace qm;

// Checks how a point in the world becomes a position on the canvas, and how a panel closes. SetUp
// builds a tagged camera and a canvas with a shifted safe panel, and wires both rectangles into
// the switcher. The tests go the opposite way first: they turn a chosen viewport point into a
// world point, so the right canvas position is known beforehand. The closing test uses a separate,
// plain scene.
class CanvasPos : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::setScreenSize(2340, 1080);  // the canvas is not the screen's pixel size
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        cam = eye->AddComponent<Camera>();
        cam->fieldOfView = 50;
        GameObject* canvas = ui::createCanvas("Canvas");
        GameObject* safe = ui::createUIObject("SafeArea", canvas);
        switcher = canvas->AddComponent<CanvasSwitcher>();
        switcher->CanvasRect = canvas->GetComponent<ui::RectTransform>();
        switcher->SafeAreaRect = safe->GetComponent<ui::RectTransform>();
        safe->GetComponent<ui::RectTransform>()->anchoredPosition = {40, -12};
        size = switcher->CanvasRect->rect().size();
    }
    void TearDown() override {
        // The screen size outlives the engine's objects, so it is put back for the tests that
        // follow.
        Application::setScreenSize(1280, 720);
        EngineTest::TearDown();
    }
    Camera* cam = nullptr;
    CanvasSwitcher* switcher = nullptr;
    Vector2 size;
};

TEST_F(CanvasPos, ViewportPointsLandOnTheCanvasAroundItsCentre) {
    ASSERT_EQ(CanvasSwitcher::ins.get(), switcher);
    ASSERT_NE(size.x, 2340.0f);  // canvas units, not pixels
    const struct {
        // Canvas positions count from the centre with y upwards, so the expected value is
        // (viewport - 0.5) * size. For (0.75, 0.25) that gives a quarter of the width to the right
        // and a quarter of the height down.
        Vector2 viewport, expected;
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}},
        {{0.75f, 0.25f}, {0.25f * size.x, -0.25f * size.y}},
        {{0, 1}, {-0.5f * size.x, 0.5f * size.y}},
    };
    for (const auto& c : cases) {
        const Vector3 world = cam->ViewportToWorldPoint({c.viewport.x, c.viewport.y, 12});
        const Vector2 pos = switcher->getCanvasPos(world, false);
        EXPECT_NEAR(pos.x, c.expected.x, 0.05f) << c.viewport.x;
        EXPECT_NEAR(pos.y, c.expected.y, 0.05f) << c.viewport.y;
    }
}

TEST_F(CanvasPos, InsideTheSafeAreaTheSafePanelsOffsetComesOff) {
    const Vector3 world = cam->ViewportToWorldPoint({0.75f, 0.25f, 12});
    const Vector2 whole = switcher->getCanvasPos(world, false);
    const Vector2 safe = switcher->getCanvasPos(world, true);
    EXPECT_NEAR(safe.x, whole.x - 40, 0.01f);
    // The panel sits at (40, -12), and taking away -12 adds 12.
    EXPECT_NEAR(safe.y, whole.y + 12, 0.01f);
}

using ClosePanel = test::SceneTest;

TEST_F(ClosePanel, TheCloseButtonHidesItsPanelWithAClick) {
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject* panel = GameObject::Create("Panel");
    // A second object stays active, which shows that closing reaches only the button's own panel.
    GameObject* other = GameObject::Create("Other");
    panel->AddComponent<DisableObject>()->press_Close();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    // The click is the one sound playing. It needs the SoundManager made at the top.
    EXPECT_EQ(Audio::mixer().voiceCount(), 1);
}

} // namespace
