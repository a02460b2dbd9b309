#pragma once
// Playing the game's scenes headless: a fresh player, an empty world with
// the four scenes registered, a 1280 × 720 screen, and taps and Back-key
// presses fed through Input the way the backend feeds them.
#include "core/GSTestSupport.h"
#include "platform/Ads.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qm::test {

class SceneTest : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        Engine::reset();
        Input::reset();
        SceneManager::clear();
        Audio::mixer().clear();
        Application::resetQuit();
        Application::setScreenSize(1280, 720);
        Application::setSafeArea({0, 0, 1280, 720});
        scenes::registerGameScenes();
        // Adverts are asked of a recorder: no house card covers the screens
        // under test, and the tests can read what was asked.
        ads = std::make_shared<RecordingAds>();
        Ads::setService(ads);
    }
    void TearDown() override {
        Engine::reset();
        Input::reset();
        SceneManager::clear();
        Audio::mixer().clear();
        Application::resetQuit();
        Application::setSleepTimeout(Application::kSystemSetting);
        Ads::resetService();
        FreshPlayer::TearDown();
    }

    // Opens a scene as the app does at start-up, and lets it take its first frame.
    void open(const char* scene) {
        SceneManager::LoadScene(scene);
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::beginFrame();
            Engine::step(Engine::kFixedStep);
        }
    }
    static std::string activeScene() { return SceneManager::GetActiveScene().name; }

    // A screen of this shape with no notch; gives the whole screen in pixels.
    static ui::Rect useScreen(int w, int h) {
        const ui::Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
        Application::setScreenSize(w, h);
        Application::setSafeArea({screen.x, screen.y, screen.width, screen.height});
        return screen;
    }

    // The device's Back key, pressed and released over two frames.
    static void pressBack() {
        Input::beginFrame();
        Input::feedKey(KeyCode::Escape, true);
        Engine::step(Engine::kFixedStep);
        Input::beginFrame();
        Input::feedKey(KeyCode::Escape, false);
        Engine::step(Engine::kFixedStep);
    }

    // A finger tapping the middle of an interface element: down in one
    // frame, up in the next, so the click lands inside a frame as on a phone.
    static void tap(const GameObject* element) {
        ASSERT_NE(element, nullptr);
        const Vector2 at = element->GetComponent<ui::RectTransform>()->screenRect().center();
        tapAt(at);
    }
    static void tapAt(Vector2 at) {
        Input::beginFrame();
        Input::feedTouch(0, TouchPhase::Began, at);
        Engine::step(Engine::kFixedStep);
        Input::beginFrame();
        Input::feedTouch(0, TouchPhase::Ended, at);
        Engine::step(Engine::kFixedStep);
    }
    static GameObject* find(const char* path) { return GameObject::Find(path); }

    std::shared_ptr<RecordingAds> ads;
};

} // namespace qm::test
