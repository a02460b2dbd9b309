// The hand controls of turnable models and movable pictures, driven the way
// a player drives them: fingers and the mouse fed through Input frame by
// frame, a real camera, collider and canvas.
#include "camera/ClothesScale.h"
#include "camera/Mouse_drag_rotate_scale_control.h"
#include "camera/Mouse_drag_rotate_scale_control_ui.h"
#include "camera/Touch_drag_rotate_scale_control.h"
#include "camera/Touch_drag_rotate_scale_control_ui.h"

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace qm;

// Half of the 1280 x 720 screen that SetUp sets, so it holds only while that size does; a test
// with another screen size needs its own centre. Most gestures below are written as offsets from
// it.
constexpr Vector2 kCentre{640, 360};  // where the model at the origin shows

// Each input helper runs at least one whole engine frame, so a test reads as a sequence of frames
// and can check the control between any two of them. The helpers are static and share the global
// Input and Engine, which is why both must be reset around every test.
class HandControls : public ::testing::Test {
protected:
    // Tests with a table of cases call this again for each case, so it has to clear everything
    // itself. After the reset, pointers to controls of the case before must not be used.
    void SetUp() override {
        Engine::reset();
        Input::reset();
        Application::setScreenSize(1280, 720);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        // Ten units in front of the origin on the negative z side, so a model at the origin has
        // its -z side towards the camera and a depth of 10.
        eye->transform()->setPosition({0, 0, -10});
    }
    void TearDown() override {
        Engine::reset();
        Input::reset();
        // One test enlarges the screen; the size is put back so it does not reach later tests.
        Application::setScreenSize(1280, 720);
    }

    // A model at the origin that rays find by its name.
    template <class Control>
    Control* model() {
        GameObject* go = GameObject::Create("Model");
        // The control finds the model by a ray, so without a collider no touch could land on it.
        go->AddComponent<SphereCollider>()->radius = 1;
        return go->AddComponent<Control>();
    }
    // A 200 x 200 picture in the middle of a 1280 x 720 canvas.
    template <class Control>
    Control* picture() {
        GameObject* canvas = ui::createCanvas("Canvas");
        GameObject* go = ui::createUIObject("Picture", canvas);
        // Reaches 100 units from its centre each way, so at 1280 x 720 an offset of (50, 50) is
        // still on it and one of 300 is not.
        go->GetComponent<ui::RectTransform>()->sizeDelta = {200, 200};
        return go->AddComponent<Control>();
    }

    // The order matters: the new input frame opens first, then the input is fed, then the engine
    // steps, so the components see that input in this very step. Without a feed, a frame passes
    // with nothing new, as when a finger rests.
    static void frame(const std::function<void()>& feed = {}) {
        Input::beginFrame();
        if (feed) feed();
        Engine::step(Engine::kFixedStep);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static void fingerDown(Vector2 at, int finger = 0) {
        frame([&] { Input::feedTouch(finger, TouchPhase::Began, at); });
    }
    static void fingerTo(Vector2 at, int finger = 0) {
        frame([&] { Input::feedTouch(finger, TouchPhase::Moved, at); });
    }
    // The empty frame after the release lets the ended touch pass before the test checks anything
    // or starts another gesture.
    static void fingerUp(Vector2 at, int finger = 0) {
        frame([&] { Input::feedTouch(finger, TouchPhase::Ended, at); });
        frame();
    }
    // One finger from `from` by `step` a frame for `steps` frames, then up.
    static Vector2 drag(Vector2 from, Vector2 step, int steps) {
        fingerDown(from);
        Vector2 at = from;
        // The position advances before it is fed, so all `steps` frames carry movement: 6 steps of
        // (10, 0) move the finger 60 pixels.
        for (int i = 0; i < steps; ++i) fingerTo(at += step);
        fingerUp(at);
        return at;
    }
    // Two fingers `gap` apart around the centre, spread by `spread` a frame.
    static void pinch(float gap, float spread, int steps) {
        Vector2 a = kCentre - Vector2{gap / 2, 0}, b = kCentre + Vector2{gap / 2, 0};
        // Both fingers land in the same frame, so no frame has a lone finger that could count as a
        // turn or a long touch.
        frame([&] {
            Input::feedTouch(1, TouchPhase::Began, a);
            Input::feedTouch(2, TouchPhase::Began, b);
        });
        for (int i = 0; i < steps; ++i)
            frame([&] {
                // Each finger takes half of the spread, so the distance changes by `spread` and
                // the middle stays put. A gap of 200 with -8 a frame is 120 after 10 frames. The
                // points are captured by reference to carry over from frame to frame.
                a.x -= spread / 2;
                b.x += spread / 2;
                Input::feedTouch(1, TouchPhase::Moved, a);
                Input::feedTouch(2, TouchPhase::Moved, b);
            });
        // Lifted together for the same reason as they land together: one finger left behind would
        // be a one-finger gesture.
        frame([&] {
            Input::feedTouch(1, TouchPhase::Ended, a);
            Input::feedTouch(2, TouchPhase::Ended, b);
        });
        frame();
    }
    static void mouseTo(Vector2 at) {
        frame([&] { Input::feedMouseMove(at); });
    }
    // Carries no position: the press happens where the last mouseTo left the pointer, so call that
    // first.
    static void mouseButton(bool down) {
        frame([&] { Input::feedMouseButton(0, down); });
    }
    static void wheel(float notches) {
        frame([&] { Input::feedScroll({0, notches}); });
    }

    Vector2 onScreen(const Transform* t) const {
        // The z of a screen point is the depth from the camera, dropped here and checked on its
        // own where it matters.
        const Vector3 p = camera->WorldToScreenPoint(t->position());
        return {p.x, p.y};
    }
    // The model's side that faced the camera, where it is now.
    static Vector3 nearSide(const Transform* t) { return t->TransformPoint({0, 0, -1}); }

    // Belongs to the engine's scene and is set anew by each SetUp; not valid after a reset.
    Camera* camera = nullptr;
};

void expectNear(Vector2 a, Vector2 b, float tolerance = 0.5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// The tolerance is tight enough to tell 1 from 1.0008, which the touch controls' release depends
// on. The z scale is not looked at.
void expectScale(const Transform* t, float s) {
    EXPECT_NEAR(t->localScale().x, s, 1e-4f);
    EXPECT_NEAR(t->localScale().y, s, 1e-4f);
}

// ---- the 3D touch control ----

TEST_F(HandControls, ALongTouchOnTheModelPicksItUpAndItFollowsTheFingerAtItsDepth) {
    auto* c = model<Touch_drag_rotate_scale_control>();
    Transform* t = c->transform();
    c->long_touch_drag_time = 0.5f;
    fingerDown(kCentre);
    frames(20);  // a third of a second: still a plain touch
    EXPECT_FALSE(c->isDragging());
    expectScale(t, 1);
    // With the touch's own frame this makes 33 frames, or 0.55 seconds, just past the 0.5 set
    // above; after the first 21 it was 0.35.
    frames(12);
    ASSERT_TRUE(c->isDragging());
    expectScale(t, 0.9f);

    const Vector2 to = kCentre + Vector2{150, -80};
    // Ten moves of (15, -8). The finger took the model at its centre, so the model's centre should
    // end right under it.
    for (int i = 1; i <= 10; ++i) fingerTo(kCentre + (to - kCentre) * (i / 10.0f));
    expectNear(onScreen(t), to);
    EXPECT_NEAR(camera->WorldToScreenPoint(t->position()).z, 10, 1e-3f);
    EXPECT_EQ(t->rotation(), identityRotation());  // carried, not turned

    fingerUp(to);
    EXPECT_FALSE(c->isDragging());
    // Release multiplies the scale instead of restoring it: 0.9 * 1.112 = 1.0008, not exactly 1.
    expectScale(t, 0.9f * 1.112f);
    expectNear(onScreen(t), to);
}

TEST_F(HandControls, OnlyATouchThatStaysOnTheModelPicksItUp) {
    const struct {
        const char* what;
        Vector2 press, slideTo;
        bool dragable, picked;
    } cases[] = {
        {"rests on it", kCentre, kCentre, true, true},
        {"beside it", kCentre + Vector2{300, 0}, kCentre + Vector2{300, 0}, true, false},
        {"slides off it", kCentre, kCentre + Vector2{300, 0}, true, false},
        {"not to be carried", kCentre, kCentre, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        auto* c = model<Touch_drag_rotate_scale_control>();
        c->is_dragable = k.dragable;
        // With turning off, the sliding finger can have no effect but to pick the model up or not.
        c->is_rotation = false;
        fingerDown(k.press);
        fingerTo(k.slideTo);
        if (k.slideTo != k.press) fingerTo(k.press);  // and back: the long touch began anew, off the model
        // A full second, longer than the control's default long touch, which the cases leave as it
        // is; the first case would fail if that default grew beyond it.
        frames(60);
        EXPECT_EQ(c->isDragging(), k.picked);
        fingerUp(k.press);
    }
}

TEST_F(HandControls, AMovingFingerTurnsTheModelSoItsNearSideFollows) {
    const struct {
        const char* what;
        Vector2 step;
        int sign;  // of the near side's move along x (sideways) or y (up and down)
        bool sideways;
    } cases[] = {
        {"right", {10, 0}, +1, true},  {"left", {-10, 0}, -1, true},
        {"up", {0, 10}, +1, false},    {"down", {0, -10}, -1, false},
        {"mostly right", {10, 4}, +1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        auto* c = model<Touch_drag_rotate_scale_control>();
        c->rotation_speed = 0.5f;
        drag(kCentre + Vector2{300, 0}, k.step, 10);  // beside the model: it turns all the same
        const Vector3 near = nearSide(c->transform());
        // The near side starts at (0, 0, -1), so its x and y are 0 until the model turns. More
        // than 0.5 at a radius of 1 means a turn of over 30 degrees, as sin 30 is 0.5. The sign
        // folds left and down into the same check.
        EXPECT_GT((k.sideways ? near.x : near.y) * k.sign, 0.5f);
        // Only the larger part of the finger's move counts: in "mostly right" the 4 pixels up a
        // frame must not tilt the model.
        EXPECT_NEAR(k.sideways ? near.y : near.x, 0, 1e-4f);
        EXPECT_NEAR(glm::distance(c->transform()->position(), Vector3(0)), 0, 1e-5f);
    }
}

TEST_F(HandControls, ASlowOrShortFingerMoveDoesNotTurnTheModel) {
    auto* c = model<Touch_drag_rotate_scale_control>();
    // The finger covers 100 pixels each way in total and still turns nothing, so the threshold
    // applies to the move of a single frame.
    drag(kCentre + Vector2{300, 0}, {5, 5}, 20);  // 5 pixels a frame: not beyond the threshold
    EXPECT_EQ(c->transform()->rotation(), identityRotation());
    c->is_rotation = false;
    // 20 pixels a frame is well beyond the threshold, so only the flag can hold the model still.
    drag(kCentre + Vector2{300, 0}, {20, 0}, 5);
    EXPECT_EQ(c->transform()->rotation(), identityRotation());
}

TEST_F(HandControls, TwoFingersScaleTheModelWithinItsLimits) {
    const struct {
        const char* what;
        float spread;  // pixels a frame, 10 frames
        float scale;
    } cases[] = {
        {"spread", 8, 1 + 80 * 0.005f},  // the fingers' first frame only takes their distance
        {"pinch", -8, 1 - 80 * 0.005f},
        {"spread past the most", 30, 1.9f},   // steps of 0.15: 2.05 would not stay below 2
        {"pinch to the least", -10, 0.55f},   // 0.5 itself is not above the least
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        auto* c = model<Touch_drag_rotate_scale_control>();
        c->scale_speed = 0.005f;
        c->min_scale = 0.5f;
        c->max_scale = 2.0f;
        // A step whose result would not lie strictly between the limits is dropped, not clamped.
        // Spreading by 30 adds 0.15 a frame: 1.9 after six frames, and the remaining four change
        // nothing, so the scale never lands on 2.
        pinch(200, k.spread, 10);
        expectScale(c->transform(), k.scale);
        EXPECT_GT(c->transform()->localScale().x, c->min_scale);
        EXPECT_LT(c->transform()->localScale().x, c->max_scale);
    }
}

TEST_F(HandControls, ResetTransformPutsTheModelBackAsItStood) {
    auto* c = model<Touch_drag_rotate_scale_control>();
    Transform* t = c->transform();
    // A pose unlike the default one, so that a reset to the origin at scale 1 would not pass.
    t->setPosition({1, 2, 3});
    t->setLocalScale(Vector3(1.5f));
    frame();  // its first frame records the pose
    drag(kCentre + Vector2{400, 0}, {12, 0}, 8);
    pinch(200, 10, 5);
    // Guards the test itself: had the gestures changed nothing, the checks after the reset would
    // prove nothing.
    ASSERT_NE(t->rotation(), identityRotation());
    c->reset_transform();
    EXPECT_EQ(t->position(), Vector3(1, 2, 3));
    EXPECT_EQ(t->rotation(), identityRotation());
    EXPECT_EQ(t->localScale(), Vector3(1.5f));
}

// ---- the interface touch control ----

TEST_F(HandControls, ALongTouchOnAPictureCarriesItAcrossTheScreen) {
    auto* c = picture<Touch_drag_rotate_scale_control_ui>();
    auto* rect = c->GetComponent<ui::RectTransform>();
    c->is_rotation = false;
    // Off the picture's centre on purpose, to show that the grip is kept.
    fingerDown(kCentre + Vector2{50, 50});
    frames(40);
    ASSERT_TRUE(c->isDragging());
    expectScale(c->transform(), 0.9f);
    for (int i = 1; i <= 10; ++i) fingerTo(kCentre + Vector2{50, 50} + Vector2{20, -10} * float(i));
    // The centre moves by the finger's travel, 10 * (20, -10) = (200, -100), and does not jump to
    // the finger, which is now at (250, -50) from the middle.
    expectNear(rect->screenRect().center(), kCentre + Vector2{200, -100});
    fingerUp(kCentre + Vector2{250, -50});
    EXPECT_FALSE(c->isDragging());
    expectScale(c->transform(), 0.9f * 1.112f);

    // A long touch beside the picture leaves it alone.
    const Vector2 before = rect->screenRect().center();
    fingerDown({50, 50});
    frames(40);
    EXPECT_FALSE(c->isDragging());
    fingerUp({50, 50});
    expectNear(rect->screenRect().center(), before);
}

TEST_F(HandControls, AFingerTurnsAPictureAboutItsZAxisOnly) {
    auto* c = picture<Touch_drag_rotate_scale_control_ui>();
    c->rotation_speed = 0.5f;
    drag({100, 100}, {10, 0}, 6);
    const Vector3 e = glm::degrees(glm::eulerAngles(c->transform()->rotation()));
    // 60 pixels at 0.5 degrees a pixel give 30 degrees, although the finger was never on the
    // picture.
    EXPECT_NEAR(e.z, 6 * 10 * 0.5f, 1e-3f);
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 0, 1e-3f);
    pinch(200, 20, 5);
    expectScale(c->transform(), 1 + 100 * 0.005f);
}

// ---- the mouse controls ----

TEST_F(HandControls, PressingTheMouseOnTheModelCarriesItAtOnceWithTheDragCursor) {
    auto* c = model<Mouse_drag_rotate_scale_control>();
    Transform* t = c->transform();
    c->mouse_drag_texture = "cursor/hand";
    mouseTo(kCentre);
    mouseButton(true);
    ASSERT_TRUE(c->isDragging());
    expectScale(t, 0.9f);
    EXPECT_EQ(Mouse_drag_rotate_scale_control::cursor(), "cursor/hand");
    for (int i = 1; i <= 5; ++i) mouseTo(kCentre + Vector2{-20, 30} * float(i));
    expectNear(onScreen(t), kCentre + Vector2{-100, 150});
    mouseButton(false);
    EXPECT_FALSE(c->isDragging());
    // Unlike the touch control, the mouse control returns to exactly the scale it had.
    expectScale(t, 1);
    EXPECT_EQ(Mouse_drag_rotate_scale_control::cursor(), "");
}

TEST_F(HandControls, TheMouseHeldBesideTheModelTurnsItAndTheWheelScalesIt) {
    auto* c = model<Mouse_drag_rotate_scale_control>();
    Transform* t = c->transform();
    mouseTo(kCentre + Vector2{300, 0});
    mouseButton(true);
    EXPECT_FALSE(c->isDragging());
    for (int i = 1; i <= 5; ++i) mouseTo(kCentre + Vector2{300 + 10.0f * i, 0});
    mouseButton(false);
    EXPECT_GT(nearSide(t).x, 0.1f);
    EXPECT_NEAR(glm::distance(t->position(), Vector3(0)), 0, 1e-5f);

    c->min_scale = 0.95f;
    c->max_scale = 1.05f;
    // The cases run on one model without a reset, so each starts from the scale the last one left,
    // and their order matters.
    const struct {
        float notches;
        int times;
        float scale;
    } cases[] = {
        {-1, 1, 0.98f},
        {-1, 5, 0.98f * 0.98f * 0.98f},  // shrinks while above 0.95: 0.9604 still is, 0.9412 no more
        {+1, 10, 0.98f * 0.98f * 0.98f * 1.02f * 1.02f * 1.02f * 1.02f * 1.02f * 1.02f},  // grows while below 1.05
    };
    for (const auto& k : cases) {
        // The limit is compared with the scale before the notch, so the last one may overshoot.
        // Down: 0.98, 0.9604, 0.9412, then no more. Up from there: 0.9600, 0.9792, 0.9988, 1.0188,
        // 1.0392, 1.0599, and the other four notches do nothing.
        for (int i = 0; i < k.times; ++i) wheel(k.notches);
        expectScale(t, k.scale);
    }
}

TEST_F(HandControls, TheMouseCarriesOrTurnsAPicture) {
    auto* c = picture<Mouse_drag_rotate_scale_control_ui>();
    auto* rect = c->GetComponent<ui::RectTransform>();
    mouseTo(kCentre);
    mouseButton(true);
    ASSERT_TRUE(c->isDragging());
    for (int i = 1; i <= 4; ++i) mouseTo(kCentre + Vector2{25, 10} * float(i));
    mouseButton(false);
    expectNear(rect->screenRect().center(), kCentre + Vector2{100, 40});
    expectScale(c->transform(), 1);

    c->rotation_speed = 1;
    // The picture now has its centre at (740, 400), so this press falls beside it and turns it
    // instead of carrying it.
    mouseTo({50, 50});
    mouseButton(true);
    // Purely upward moves turn a picture too: 30 pixels at a speed of 1 make 30 degrees.
    for (int i = 1; i <= 3; ++i) mouseTo({50, 50 + 10.0f * i});
    mouseButton(false);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(c->transform()->rotation())).z, 30, 1e-3f);
    expectNear(rect->screenRect().center(), kCentre + Vector2{100, 40});
}

// ---- the dress-up picture ----

TEST_F(HandControls, APressedPictureLiftsMovesWithThePointerAndSettlesBack) {
    Application::setScreenSize(2560, 1440);  // twice the reference space
    auto* c = picture<ClothesScale>();
    auto* rect = c->GetComponent<ui::RectTransform>();
    const Vector2 start = rect->anchoredPosition;
    const Vector2 centre{1280, 720};
    fingerDown(centre + Vector2{40, 40});
    EXPECT_TRUE(c->isHeld());
    expectScale(c->transform(), 0.98f);
    fingerTo(centre + Vector2{240, -160});
    // The finger went (200, -200) screen pixels; at two pixels to a canvas unit that is (100,
    // -100) for the anchored position.
    expectNear(rect->anchoredPosition, start + Vector2{100, -100}, 1e-3f);
    fingerUp(centre + Vector2{240, -160});
    EXPECT_FALSE(c->isHeld());
    expectScale(c->transform(), 1);
    expectNear(rect->anchoredPosition, start + Vector2{100, -100}, 1e-3f);

    fingerDown({10, 10});  // beside it
    EXPECT_FALSE(c->isHeld());
    fingerUp({10, 10});
}

TEST_F(HandControls, PinchingADressUpPictureResizesItWithinItsLimits) {
    const struct {
        const char* what;
        float spread;
        int steps;
        float scale;
    } cases[] = {
        {"spread", 40, 10, 1 + 400.0f / 800},
        {"pinch", -40, 10, 1 - 400.0f / 800},
        {"pinch past the least", -100, 8, 0.375f},  // steps of 0.125: 0.25 would not stay above 0.3
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SetUp();
        auto* c = picture<ClothesScale>();
        // The wide gap leaves room to close: 8 frames of -100 still keep the fingers 200 apart, so
        // they never cross. The scale changes by the distance over 800, so -100 takes off 0.125 a
        // frame and stops after five.
        pinch(1000, k.spread, k.steps);
        expectScale(c->transform(), k.scale);
        EXPECT_EQ(c->storedScale(), c->transform()->localScale());
    }
}

// ---- from templates ----

TEST_F(HandControls, TemplatesAttachTheControlsWithTheirSettings) {
    // The template names its components by type, so the types have to be registered before it is
    // parsed.
    registerGameComponents();
    // Must exist before the parse to catch a complaint about an unknown type or setting.
    LogCapture log;
    auto t = Template::parse(R"({"components": [
        {"type": "Touch_drag_rotate_scale_control", "settings": {"is_dragable": false, "long_touch_drag_time": 0.8,
            "is_rotation": true, "rotation_speed": 0.25, "is_scale": false, "scale_speed": 0.01, "min_scale": 0.7,
            "max_scale": 1.6}},
        {"type": "Touch_drag_rotate_scale_control_ui", "settings": {"rotation_speed": 2}},
        {"type": "Mouse_drag_rotate_scale_control", "settings": {"mouse_drag_texture": "cursor/hand", "max_scale": 3}},
        {"type": "Mouse_drag_rotate_scale_control_ui", "settings": {"min_scale": 0.2}},
        {"type": "ClothesScale", "settings": {"minScale": 0.5, "maxScale": 2, "scaleDivisor": 400}}]})",
                             "test/turnable", "Turnable");
    ASSERT_NE(t, nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // No frame is run afterwards, so the five controls on one object do not act and the values
    // read are those from the template.
    GameObject* go = Instantiate(*t);
    const auto* touch = go->GetComponent<Touch_drag_rotate_scale_control>();
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->is_dragable);
    EXPECT_FLOAT_EQ(touch->long_touch_drag_time, 0.8f);
    EXPECT_FLOAT_EQ(touch->rotation_speed, 0.25f);
    EXPECT_FALSE(touch->is_scale);
    EXPECT_FLOAT_EQ(touch->scale_speed, 0.01f);
    EXPECT_FLOAT_EQ(touch->min_scale, 0.7f);
    EXPECT_FLOAT_EQ(touch->max_scale, 1.6f);
    EXPECT_FLOAT_EQ(go->GetComponent<Touch_drag_rotate_scale_control_ui>()->rotation_speed, 2);
    EXPECT_EQ(go->GetComponent<Mouse_drag_rotate_scale_control>()->mouse_drag_texture, "cursor/hand");
    EXPECT_FLOAT_EQ(go->GetComponent<Mouse_drag_rotate_scale_control>()->max_scale, 3);
    EXPECT_FLOAT_EQ(go->GetComponent<Mouse_drag_rotate_scale_control_ui>()->min_scale, 0.2f);
    const auto* clothes = go->GetComponent<ClothesScale>();
    EXPECT_FLOAT_EQ(clothes->minScale, 0.5f);
    EXPECT_FLOAT_EQ(clothes->maxScale, 2);
    EXPECT_FLOAT_EQ(clothes->scaleDivisor, 400);
}

} // namespace
