/*
 * Checks that toggles flip on taps and code changes, notify their listeners, and keep to one
 * choice inside a group. Each test builds toggles on a fresh canvas, and their listeners append to
 * one shared log, so an exact match on the log proves both which events fired and in what order.
 * Taps go through the simulated touch input and take two frames, while direct setter calls skip
 * the input altogether.
 */
#include "platform/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class ToggleTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = makeCanvas();
    }
    // A toggle at (x, 0) with a checkmark; its events go to `log` as "name:on/off".
    Toggle* makeToggle(const std::string& name, float x) {
        GameObject* o = makeBox(name, canvas, {x, 0, 80, 80});
        auto* t = o->AddComponent<Toggle>();
        t->graphic = makeBox(name + " Check", o, {20, 20, 40, 40})->GetComponent<Image>();
        // The name is captured by value because the parameter is gone by the time an event fires.
        t->onValueChanged.AddListener([this, name](bool on) { log.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
    // The middle of the 80 by 80 toggle placed at x, so on(100) taps (140, 40).
    static Vector2 on(float x) { return {x + 40, 40}; }

    GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(ToggleTest, ATapFlipsItTellsTheListenersAndShowsTheCheckmarkOnlyWhileOn) {
    Toggle* sound = makeToggle("sound", 0);
    frame();
    EXPECT_FALSE(sound->graphic->enabled());

    tap(on(0));
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(sound->graphic->enabled());
    tap(on(0));
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(sound->graphic->enabled());
    EXPECT_THAT(log, ::testing::ElementsAre("sound:on", "sound:off"));
}

TEST_F(ToggleTest, SettingFromCodeNotifiesOnlyOnChangeAndWithoutNotifyNever) {
    Toggle* music = makeToggle("music", 0);
    music->SetIsOnWithoutNotify(true);  // the saved setting, loaded into the screen
    EXPECT_TRUE(music->isOn());
    music->setIsOn(true);
    // Covers both calls above: the first is silent by design, the second because the value was
    // already true.
    EXPECT_TRUE(log.empty());
    music->setIsOn(false);
    EXPECT_THAT(log, ::testing::ElementsAre("music:off"));

    music->interactable = false;
    tap(on(0));
    EXPECT_FALSE(music->isOn());
}

TEST_F(ToggleTest, InAGroupOneIsOnAtATimeAndTheLastCannotBeSwitchedOff) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = makeToggle("a", 0);
    Toggle* b = makeToggle("b", 100);
    Toggle* c = makeToggle("c", 200);
    for (Toggle* t : {a, b, c}) t->setGroup(group);
    a->SetIsOnWithoutNotify(true);

    tap(on(100));
    // The old choice reports off before the new one reports on.
    EXPECT_THAT(log, ::testing::ElementsAre("a:off", "b:on"));
    EXPECT_EQ(group->activeToggle(), b);

    log.clear();
    tap(on(100));  // tapping the one that is on changes nothing
    // The setter is refused just like the tap, so code cannot empty the group either.
    b->setIsOn(false);
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(log.empty());

    group->allowSwitchOff = true;
    tap(on(100));
    EXPECT_THAT(log, ::testing::ElementsAre("b:off"));
    EXPECT_FALSE(group->anyTogglesOn());

    // A toggle that leaves the group is on its own again.
    c->setGroup(nullptr);
    group->allowSwitchOff = false;
    a->setIsOn(true);
    c->setIsOn(true);
    EXPECT_TRUE(a->isOn());
    // Members are listed in the order they joined, with c gone.
    EXPECT_THAT(group->toggles(), ::testing::ElementsAre(a, b));
}
