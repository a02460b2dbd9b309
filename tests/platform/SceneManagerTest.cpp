/*
 * Checks when a scene load takes effect and what survives it. Scenes are registered as builder
 * functions; LoadScene runs a builder at once outside a frame, while a load asked for during one
 * waits for the end of that frame. The tests note callbacks, builds and draws in one Journal, so
 * the order of its lines is the order of the swap. Registrations are shared state, which is why
 * the fixture empties SceneManager both before and after a test.
 */
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::clear();
    }
    void TearDown() override {
        // Builders registered by a test may capture the fixture, so they have to go before it
        // does.
        SceneManager::clear();
        EngineTest::TearDown();
    }
    Journal j;
};

// Asks for a scene in its Update of a given frame.
class Loader : public Component {
public:
    Loader(Journal* j, int frame, std::string scene) : journal(j), frame(frame), scene(std::move(scene)) {}
    void Update() override {
        // Frames are counted from 1: a Loader given 1 acts in the first step after SetUp.
        if (Time::frameCount() != frame) return;
        SceneManager::LoadScene(scene);
        journal->add("asked for " + scene + ", active " + SceneManager::GetActiveScene().name);
    }
    void LateUpdate() override {
        if (Time::frameCount() == frame) journal->add("late in the same frame, active " + SceneManager::GetActiveScene().name);
    }
    Journal* journal;
    int frame;
    std::string scene;
};

// Leaves a death effect behind when it goes.
class Dying : public Component {
public:
    void OnDestroy() override { GameObject::Create("death effect"); }
};

std::vector<std::string> rootNames() {
    std::vector<std::string> names;
    for (const auto& o : Engine::objects())
        if (!o->parentObject()) names.push_back(o->name);
    return names;
}

} // namespace

TEST_F(SceneManagerTest, ALoadAskedForInAFrameSwapsTheSceneAtItsEnd) {
    SceneManager::registerScene("Start", [this] {
        GameObject* music = GameObject::Create("SoundManager");
        DontDestroyOnLoad(music);
        GameObject* menu = GameObject::Create("menu");
        GameObject::Create("button", menu->transform())->AddComponent<Recorder>(&j, "button");
        menu->AddComponent<Loader>(&j, 2, "Gameplay2");
    });
    SceneManager::registerScene("Gameplay2", [this] {
        j.add("building " + SceneManager::GetActiveScene().name + ", menu " +
              (GameObject::Find("menu") ? "still there" : "gone"));
        GameObject::Create("grid")->AddComponent<Recorder>(&j, "grid");
    });

    // Outside a frame the load happens at once.
    ASSERT_TRUE(SceneManager::LoadScene("Start"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_THAT(rootNames(), ElementsAre("SoundManager", "menu"));

    Engine::setRenderHook([this] {
        std::string line = "drawn:";
        for (const std::string& n : rootNames()) line += " " + n;
        j.add(line);
    });
    Engine::runFrames(1);
    // Drops the first frame's lines, so that the list below begins with the frame in which the
    // Loader acts.
    j.events.clear();
    Engine::runFrames(1);
    // The old scene stays active through LateUpdate, is torn down next, and only then does the new
    // builder run. Drawing comes last, so this frame already shows the new scene; SoundManager is
    // still there because of DontDestroyOnLoad.
    EXPECT_THAT(j.events, ElementsAre("button.Update", "asked for Gameplay2, active Start", "button.LateUpdate",
                                      "late in the same frame, active Start", "button.OnDisable", "button.OnDestroy",
                                      "building Gameplay2, menu gone", "grid.Awake", "grid.OnEnable",
                                      "drawn: SoundManager grid"));
    Engine::runFrames(1);
    // Entries 0 to 9 belong to the frame above, so 10 is the first line of the next one: Start
    // waits for the frame after the build.
    EXPECT_EQ(j.events.at(10), "grid.Start");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay2");
}

TEST_F(SceneManagerTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays) {
    SceneManager::registerScene("Start", [] { GameObject::Create("menu"); });
    SceneManager::LoadScene("Start");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Gameplay3"));
    EXPECT_TRUE(log.has(LogLevel::Error, "Scene 'Gameplay3' couldn't be loaded: no scene of that name"));
    Engine::runFrames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_THAT(rootNames(), ElementsAre("menu"));
}

TEST_F(SceneManagerTest, WhatTheOldSceneLeavesBehindAsItGoesGoesToo) {
    SceneManager::registerScene("Gameplay2", [] { GameObject::Create("monster")->AddComponent<Dying>(); });
    SceneManager::registerScene("SelectIndex", [] { GameObject::Create("map list"); });
    SceneManager::LoadScene("Gameplay2");
    SceneManager::LoadScene("SelectIndex");
    // Destroying the monster creates "death effect" while Gameplay2 is being cleared; it counts as
    // part of the old scene and goes with it.
    EXPECT_THAT(rootNames(), ElementsAre("map list"));
}

TEST_F(SceneManagerTest, TheLastLoadAskedForInAFrameWins) {
    SceneManager::registerScene("Start", [this] {
        GameObject* menu = GameObject::Create("menu");
        menu->AddComponent<Loader>(&j, 1, "SelectWorld");
        menu->AddComponent<Loader>(&j, 1, "SelectIndex");
    });
    SceneManager::registerScene("SelectWorld", [this] { j.add("built SelectWorld"); });
    SceneManager::registerScene("SelectIndex", [this] { j.add("built SelectIndex"); });
    SceneManager::LoadScene("Start");
    Engine::runFrames(1);
    // The second request replaces the first, so the builder of SelectWorld never runs at all.
    EXPECT_EQ(j.count("built SelectWorld"), 0);
    EXPECT_EQ(j.count("built SelectIndex"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SelectIndex");
}
