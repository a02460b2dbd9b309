// The map camera driven the way a player drives it: fingers and the mouse
// fed through Input frame by frame, the engine stepping as on a phone.
#include "camera/InteractUserMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MapCameraRig.h"

namespace {

using namespace qm;

class MapCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::reset();
        Input::reset();
        Time::setTimeScale(1);
        Application::setScreenSize(1280, 720);
        rig = scenes::makeMapCameraRig();
        rig->onTap = [this](Vector2 at) { taps.push_back(at); };
        frame();  // the rig fits itself to the screen before its first frame
    }
    void TearDown() override {
        Engine::reset();
        Input::reset();
        Time::setTimeScale(1);
        Application::setScreenSize(1280, 720);
    }

    void frame(const std::function<void()>& feed = {}, double dt = Engine::kFixedStep) {
        Input::beginFrame();
        if (feed) feed();
        Engine::step(dt);
    }
    // One finger down at `from`, along `path` one point a frame, then up
    // at the last point after `holdFrames` more frames.
    void press(Vector2 from, const std::vector<Vector2>& path, int holdFrames = 0) {
        frame([&] { Input::feedTouch(0, TouchPhase::Began, from); });
        Vector2 at = from;
        for (Vector2 p : path) frame([&] { Input::feedTouch(0, TouchPhase::Moved, at = p); });
        for (int i = 0; i < holdFrames; ++i) frame();
        frame([&] { Input::feedTouch(0, TouchPhase::Ended, at); });
    }
    // Two fingers `gap` apart, side by side around `centre`, moved together
    // by `step` and spread by `spread` pixels a frame.
    void twoFingers(Vector2 centre, Vector2 step, float spread, int frames, float gap = 120) {
        Vector2 a = centre - Vector2{gap / 2, 0}, b = centre + Vector2{gap / 2, 0};
        frame([&] {
            Input::feedTouch(1, TouchPhase::Began, a);
            Input::feedTouch(2, TouchPhase::Began, b);
        });
        for (int i = 0; i < frames; ++i)
            frame([&] {
                a += step - Vector2{spread / 2, 0};
                b += step + Vector2{spread / 2, 0};
                Input::feedTouch(1, TouchPhase::Moved, a);
                Input::feedTouch(2, TouchPhase::Moved, b);
            });
        frame([&] {
            Input::feedTouch(1, TouchPhase::Ended, a);
            Input::feedTouch(2, TouchPhase::Ended, b);
        });
    }
    void rightDrag(Vector2 from, Vector2 step, int frames) {
        frame([&] {
            Input::feedMouseMove(from);
            Input::feedMouseButton(1, true);
        });
        for (int i = 0; i < frames; ++i) frame([&] { Input::feedMouseMove(from += step); });
        frame([&] { Input::feedMouseButton(1, false); });
    }

    Transform* pivot() const { return rig->cameraDummy; }
    float distance() const { return rig->cameraMain->localPosition().z; }
    float pitch() const { return pivot()->localEulerAngles().x; }
    float yaw() const { return pivot()->localEulerAngles().y; }
    // How far the yaw is from 0, either way round.
    float yawOffZero() const { return std::min(yaw(), 360 - yaw()); }
    void setZoom(float z) {
        Vector3 p = rig->cameraMain->localPosition();
        p.z = z;
        rig->cameraMain->setLocalPosition(p);
    }
    // A button over the lower-left corner of the screen.
    static void addButtonArea() {
        GameObject* canvas = ui::createCanvas("Hud");
        GameObject* panel = ui::createUIObject("Panel", canvas);
        panel->AddComponent<ui::Image>();
        auto* rt = panel->GetComponent<ui::RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->pivot = {0, 0};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {300, 200};
        GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }

    InteractUserMap* rig = nullptr;
    std::vector<Vector2> taps;
};

TEST_F(MapCameraTest, FitsTheFarthestZoomToTheScreenShape) {
    struct Case {
        int w, h;
        float minZoom;
    } cases[] = {
        {1920, 1080, -155}, {1280, 720, -155}, {1024, 768, -195}, {2340, 1080, -120},
        {2520, 1080, -105}, {1000, 1000, -200},  // 1 : 1 would be -225
        {3200, 1000, -65},                         // past 3 : 1 nothing is nearer than the nearest zoom
    };
    for (const Case& c : cases) {
        Application::setScreenSize(c.w, c.h);
        rig->setZoomValue();
        EXPECT_NEAR(rig->minZoom, c.minZoom, 0.05f) << c.w << "x" << c.h;
        EXPECT_NEAR(distance(), c.minZoom * 0.92f, 0.05f) << c.w << "x" << c.h;
    }
}

TEST_F(MapCameraTest, StartsSlightlyNearerThanTheWholeMapOnA16by9Screen) {
    EXPECT_NEAR(distance(), -142.6f, 0.01f);
    EXPECT_EQ(Camera::main(), rig->cameraMain->GetComponent<Camera>());
}

TEST_F(MapCameraTest, AShortStillPressIsATapAndALongerMoveTurnsTheCamera) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;  // offsets from the press point, a frame each
        int holdFrames;
        bool tap, turned;
    } cases[] = {
        {"4 px, half a second", {{2, 0}, {4, 0}}, 28, true, false},
        {"6 px then back to 9 px", {{6, 0}, {9, 0}}, 0, true, true},
        {"held a second", {}, 60, false, false},
        {"12 px away", {{6, 0}, {12, 0}}, 0, false, true},
    };
    for (const Case& c : cases) {
        taps.clear();
        pivot()->setLocalEulerAngles({56, 0, 0});
        const Vector2 at{640, 360};
        std::vector<Vector2> path;
        for (Vector2 d : c.path) path.push_back(at + d);
        press(at, path, c.holdFrames);
        EXPECT_EQ(taps.size(), c.tap ? 1u : 0u) << c.what;
        EXPECT_EQ(yawOffZero() > 0.01f, c.turned) << c.what;
        EXPECT_FALSE(rig->isPressing()) << c.what;
    }
}

TEST_F(MapCameraTest, TurnsAtMostTheSpeedLimitAFrameEvenOnSlowFrames) {
    struct Case {
        double dt;
        float maxStep;
    } cases[] = {{1.0 / 60, 2.0f}, {0.1, 120 * 0.0417f}};
    for (const Case& c : cases) {
        pivot()->setLocalEulerAngles({56, 0, 0});
        frame([&] { Input::feedTouch(0, TouchPhase::Began, {100, 300}); }, c.dt);
        frame([&] { Input::feedTouch(0, TouchPhase::Moved, {110, 300}); }, c.dt);  // starts the turn
        const float before = yaw();
        frame([&] { Input::feedTouch(0, TouchPhase::Moved, {900, 300}); }, c.dt);
        EXPECT_NEAR(yaw() - before, c.maxStep, 0.01f) << c.dt;
        frame([&] { Input::feedTouch(0, TouchPhase::Ended, {900, 300}); }, c.dt);
    }
}

TEST_F(MapCameraTest, PitchStaysBetweenItsLimitsAndYawGoesRoundFreely) {
    // Drags far down and far up; a long drag to the right goes past a full turn.
    auto drag = [&](Vector2 step, int frames) {
        std::vector<Vector2> path;
        Vector2 p{640, 360};
        for (int i = 0; i < frames; ++i) path.push_back(p += step);
        press({640, 360}, path);
    };
    drag({0, -40}, 40);
    EXPECT_NEAR(pitch(), InteractUserMap::kMaxPitch, 0.01f);
    drag({0, 40}, 60);
    EXPECT_NEAR(pitch(), InteractUserMap::kMinPitch, 0.01f);
    float turned = 0;
    pivot()->setLocalEulerAngles({50, 0, 0});
    for (int i = 0; i < 200; ++i) {
        const float before = yaw();
        drag({20, 0}, 1);
        turned += std::fmod(yaw() - before + 360, 360.0f);
    }
    EXPECT_GT(turned, 360);
    EXPECT_NEAR(pitch(), 50, 0.01f);
}

TEST_F(MapCameraTest, PanningStopsAtALimitThatShrinksAsTheCameraDrawsBack) {
    struct Case {
        float zoom;
        float x, z;
    } cases[] = {{-65, 70, 25}, {-155, 50, 10}, {-110, 60, 17.5f}};
    for (const Case& c : cases) {
        setZoom(c.zoom);
        pivot()->setLocalPosition({0, 0, 0});
        // Fingers to the left and down drag the map that way: the pivot goes right and away.
        twoFingers({640, 400}, {-30, -30}, 0, 300);
        EXPECT_NEAR(pivot()->localPosition().x, c.x, 0.01f) << c.zoom;
        EXPECT_NEAR(pivot()->localPosition().z, c.z, 0.01f) << c.zoom;
        twoFingers({640, 400}, {30, 30}, 0, 300);
        EXPECT_NEAR(pivot()->localPosition().x, -c.x, 0.01f) << c.zoom;
        EXPECT_NEAR(pivot()->localPosition().z, -c.z, 0.01f) << c.zoom;
    }
}

TEST_F(MapCameraTest, TheMapFollowsTheFingersWhicheverWayTheCameraFaces) {
    // Fingers or the mouse's right button: the map's centre moves on the
    // screen the way they move.
    const Vector2 moves[] = {{8, 0}, {0, 8}, {-6, 5}};
    for (float yawDegrees : {0.0f, 90.0f, 180.0f, 245.0f})
        for (bool mouse : {false, true})
            for (Vector2 step : moves) {
                pivot()->setLocalPosition({0, 0, 0});
                pivot()->setLocalEulerAngles({56, yawDegrees, 0});
                const Camera* cam = Camera::main();
                const Vector3 before = cam->WorldToScreenPoint({0, 0, 0});
                if (mouse)
                    rightDrag({640, 360}, step, 6);
                else
                    twoFingers({640, 360}, step, 0, 6);
                const Vector3 after = cam->WorldToScreenPoint({0, 0, 0});
                const Vector2 moved{after.x - before.x, after.y - before.y};
                EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(step)), 0.95f)
                    << "yaw " << yawDegrees << (mouse ? " mouse " : " fingers ") << step.x << "," << step.y;
            }
}

TEST_F(MapCameraTest, PinchingStopsAtTheNearestAndFarthestZoom) {
    twoFingers({640, 360}, {0, 0}, 30, 400);
    EXPECT_FLOAT_EQ(distance(), rig->maxZoom);
    twoFingers({640, 360}, {0, 0}, -4, 200, 1000);
    EXPECT_FLOAT_EQ(distance(), rig->minZoom);
}

TEST_F(MapCameraTest, ZoomMovesNoFasterThanItsLimitAndStartsOnlyPastTheThreshold) {
    const float start = distance();
    // Two pixels of spread in all never passes the threshold.
    twoFingers({640, 360}, {0, 0}, 0.5f, 4);
    EXPECT_FLOAT_EQ(distance(), start);
    // A wide pinch: the threshold frame, then five frames at 50 units a second.
    twoFingers({640, 360}, {0, 0}, 40, 6);
    EXPECT_NEAR(distance() - start, 5 * 50.0f / 60, 0.01f);
}

TEST_F(MapCameraTest, TheWheelZoomsInStepsThatPlayOutAtTheSpeedLimit) {
    const float start = distance();
    frame([] {
        Input::feedMouseMove({640, 360});
        Input::feedScroll({0, 1});
    });
    const float oneNotch = Input::wheelZoomStep() * rig->zoomCam_speed;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(distance() - start, oneNotch, 0.01f);
    for (int i = 0; i < 30; ++i) frame([] { Input::feedScroll({0, -3}); });
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_FLOAT_EQ(distance(), rig->minZoom);
}

TEST_F(MapCameraTest, WhilePausedNothingMovesButTapsStillWork) {
    Time::setTimeScale(0);
    const Vector3 where = pivot()->localPosition();
    const float z = distance(), y = yaw();
    press({640, 360}, {{700, 360}, {800, 300}});
    twoFingers({640, 360}, {20, 10}, 30, 30);
    press({500, 300}, {});
    EXPECT_EQ(pivot()->localPosition(), where);
    EXPECT_FLOAT_EQ(distance(), z);
    EXPECT_FLOAT_EQ(yaw(), y);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MapCameraTest, GesturesThatStartOnTheInterfaceLeaveTheCameraAlone) {
    addButtonArea();
    const Vector3 where = pivot()->localPosition();
    const float z = distance(), y = yaw();
    press({100, 100}, {{300, 150}, {600, 300}});     // slides off the button onto the map
    press({150, 120}, {});                            // a tap on the button
    twoFingers({280, 100}, {20, 10}, 30, 30);         // one finger on the button
    rightDrag({100, 100}, {20, 20}, 10);
    frame([] {
        Input::feedMouseMove({100, 100});
        Input::feedScroll({0, 2});
    });
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(pivot()->localPosition(), where);
    EXPECT_FLOAT_EQ(distance(), z);
    EXPECT_FLOAT_EQ(yaw(), y);
    EXPECT_TRUE(taps.empty());
    // The same moves on the open map do turn, pan and zoom it.
    press({700, 400}, {{800, 400}});
    twoFingers({900, 400}, {20, 10}, 30, 30);
    EXPECT_NE(pivot()->localPosition(), where);
    EXPECT_NE(distance(), z);
    EXPECT_NE(yaw(), y);
}

TEST_F(MapCameraTest, LosingFocusOrASecondFingerEndsAPress) {
    LogCapture log;
    frame([] { Input::feedTouch(0, TouchPhase::Began, {640, 360}); });
    Engine::sendApplicationFocus(false);
    frame([] { Input::feedTouch(0, TouchPhase::Ended, {640, 360}); });
    EXPECT_TRUE(log.has("OnApplicationFocus : False"));
    EXPECT_TRUE(taps.empty());

    // Lifting one finger of a pinch and sliding the other turns nothing.
    frame([] {
        Input::feedTouch(1, TouchPhase::Began, {500, 360});
        Input::feedTouch(2, TouchPhase::Began, {700, 360});
    });
    frame([] { Input::feedTouch(2, TouchPhase::Ended, {700, 360}); });
    const float y = yaw();
    for (float x = 510; x < 700; x += 10) frame([&] { Input::feedTouch(1, TouchPhase::Moved, {x, 360}); });
    frame([] { Input::feedTouch(1, TouchPhase::Ended, {700, 360}); });
    EXPECT_FLOAT_EQ(yaw(), y);
    EXPECT_TRUE(taps.empty());
}

} // namespace
