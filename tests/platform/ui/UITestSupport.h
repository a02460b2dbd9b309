#pragma once
// Shared pieces for the interface tests: a fixture with a clean world, a
// 1280×720 screen whose canvas units are pixels, and helpers that build
// boxes and drive a finger or the mouse one frame at a time.
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLayout.h"

namespace qm::test {

inline void resetInterfaceWorld() {
    Engine::reset();
    Input::reset();
    Application::setScreenSize(1280, 720);
    Application::setSafeArea({0, 0, 1280, 720});
    ui::setTextMeasurer(nullptr);
}

inline void expectRect(const ui::Rect& got, const ui::Rect& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

class UITest : public ::testing::Test {
protected:
    void SetUp() override { resetInterfaceWorld(); }
    void TearDown() override { resetInterfaceWorld(); }

    // A root canvas; at the default screen one canvas unit is one pixel.
    static GameObject* makeCanvas(int sortOrder = 0, std::string name = "Canvas") {
        GameObject* c = ui::createCanvas(std::move(name), sortOrder);
        c->GetComponent<ui::Canvas>()->referenceResolution = {1280, 720};
        return c;
    }

    // An element with an Image, placed by its bottom-left corner in the
    // parent's units.
    static GameObject* makeBox(const std::string& name, GameObject* parent, ui::Rect r) {
        GameObject* o = ui::createUIObject(name, parent);
        auto* rt = o->GetComponent<ui::RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->pivot = {0, 0};
        rt->anchoredPosition = r.min();
        rt->sizeDelta = r.size();
        o->AddComponent<ui::Image>();
        return o;
    }

    static void frame() { Engine::step(Engine::kFixedStep); }

    static void fingerDown(Vector2 p, int finger = 0) {
        Input::beginFrame();
        Input::feedTouch(finger, TouchPhase::Began, p);
        frame();
    }
    static void fingerMove(Vector2 p, int finger = 0) {
        Input::beginFrame();
        Input::feedTouch(finger, TouchPhase::Moved, p);
        frame();
    }
    static void fingerUp(Vector2 p, int finger = 0) {
        Input::beginFrame();
        Input::feedTouch(finger, TouchPhase::Ended, p);
        frame();
    }
    static void tap(Vector2 p, int finger = 0) {
        fingerDown(p, finger);
        fingerUp(p, finger);
    }
    // Frames with no new input, so pressed fingers read Stationary.
    static void idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Input::beginFrame();
            frame();
        }
    }
};

} // namespace qm::test
