// The play-time panels over the real title scene, pressed through taps:
// the settings' choices and what they store, the modes after the choice,
// and the break's countdown, also across midnight and a restart.
#include "screens/EndPlaytime.h"
#include "screens/SetPlayingTime.h"

#include "camera/ScreenScalerSafeArea.h"
#include "core/Names.h"
#include "platform/Analytics.h"
#include "platform/DateTime.h"
#include "platform/Prefs.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "scenes/PlayTimePanels.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"

#include <memory>
#include <string>

namespace {

using namespace qm;

// Taps through the settings panel and the break panel over the start scene, then checks what
// reached GS, Prefs, the analytics and the active scene. The recorder is installed before the
// scene opens and removed before the base class tears down. Tests of the settings build the panel
// through showSettings and pick options with choose. Tests of the break set the clock to exact
// times, so that the countdown and the change of day give fixed results.
class PlayTimePanels : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The fixture shares ownership of the recorder, so tests can read the events that the
        // service collected.
        events = std::make_shared<RecordingAnalytics>();
        Analytics::setService(events);
        open(sceneName::start);
    }
    void TearDown() override {
        Analytics::resetService();
        SceneTest::TearDown();
    }
    static GameObject* safeArea() { return ScreenScalerSafeArea::ins->panelSafeAreaRTrans->gameObject(); }
    SetPlayingTime* showSettings(bool playAfterSet) {
        GameObject* root = buildSetPlaytimePanel(safeArea());
        root->SetActive(true);
        auto* p = root->GetComponent<SetPlayingTime>();
        // Without this call the panel goes on to the seasons after Set, so set-only mode has to be
        // switched on before the panel's first frame.
        if (!playAfterSet) p->setNotPlayAfterSet();
        frames(1);
        return p;
    }
    // Opens a choice list and taps its option `index`.
    static void choose(ui::Dropdown* d, int index) {
        tap(d->gameObject());
        ASSERT_TRUE(d->isExpanded());
        // The options lie under "Options" in index order, so the child at `index` is the choice
        // itself.
        tap(d->list()->transform()->Find("Options")->GetChild(index)->gameObject());
        ASSERT_EQ(d->value(), index);
    }
    static GameObject* child(Component* c, const char* path) {
        Transform* t = c->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Climbs from the Set button's text and, at each ancestor, looks for a child of that name, so
    // the nearest match wins and no full path is needed. Gives null once the root is passed.
    static GameObject* buttonOf(SetPlayingTime* p, const char* name) {
        for (Transform* t = p->textBtnSet->transform(); t; t = t->parent())
            if (t->parent() && t->parent()->Find(name)) return t->parent()->Find(name)->gameObject();
        return nullptr;
    }
    std::shared_ptr<RecordingAnalytics> events;
};

TEST_F(PlayTimePanels, TheLongestPlayAndFreezeAreStoredAndShownAgainWhenTheSettingsReopen) {
    SetPlayingTime* p = showSettings(false);
    // These are positions in the lists, not times: here position 5 stands for 50 minutes, and
    // position 4 of the freeze list for 30.
    choose(p->dropdownPlayTimeHour.get(), 2);
    choose(p->dropdownPlayTimeMin.get(), 5);
    choose(p->dropdownFreezeTimeMin.get(), 4);
    tap(buttonOf(p, "BtnSet"));
    frames(1);
    // Stored in seconds: 2 x 3600 + 50 x 60 = 10200 for playing, and 30 x 60 = 1800 for the
    // freeze.
    EXPECT_EQ(Prefs::GetInt("timePlayTime"), 10200);
    EXPECT_EQ(Prefs::GetInt("timeFreezeTime"), 1800);
    EXPECT_FALSE(p->gameObject()->activeSelf()) << "set-only mode just closes";
    EXPECT_EQ(activeScene(), sceneName::start);
    // back() on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events.back().name, "Set Playtime");
    EXPECT_EQ(events->events.back().params, (AnalyticsParams{{"Playtime", "2:50"}, {"Freeze time", "30"}}));

    // A newly built panel has no choices of its own, so the values it shows must come from what
    // was saved.
    SetPlayingTime* again = showSettings(false);
    EXPECT_EQ(again->dropdownPlayTimeHour->value(), 2);
    EXPECT_EQ(again->dropdownPlayTimeMin->value(), 5);
    EXPECT_EQ(again->dropdownFreezeTimeMin->value(), 4);
}

TEST_F(PlayTimePanels, NoHoursAndNoMinutesSwitchTheLimitOffAndGoOnToTheSeasons) {
    // Starts with a limit of one hour and a ten-minute break, so the switched-off limit below is a
    // real change.
    GS::savePlayTime(true, 3600, 600, true);
    SetPlayingTime* p = showSettings(true);
    EXPECT_EQ(p->textBtnSet->text, TxtTrans::t13_SetAndPlay);
    choose(p->dropdownPlayTimeHour.get(), 0);
    choose(p->dropdownPlayTimeMin.get(), 0);
    tap(buttonOf(p, "BtnSet"));
    // The change of scene needs frames to happen before the active scene is checked.
    frames(2);
    EXPECT_FALSE(GS::isSetPlayTime);
    EXPECT_FALSE(GS::dontAskSettime);
    EXPECT_EQ(activeScene(), sceneName::season);
}

TEST_F(PlayTimePanels, IgnoreWithDontAskAgainTickedIsRemembered) {
    SetPlayingTime* p = showSettings(false);
    EXPECT_EQ(p->textBtnIgnore->text, TxtTrans::t20_Ignore);
    tap(p->toggleDontAskAgain->gameObject());
    ASSERT_TRUE(p->toggleDontAskAgain->isOn());
    tap(buttonOf(p, "BtnIgnore"));
    EXPECT_TRUE(GS::dontAskSettime);
    // The answer must be in the store as well as in memory, or it would be lost at the next start.
    EXPECT_EQ(Prefs::GetInt("dontAskSettime"), 1);
    // The event keeps "and play" in its name even though the panel is in set-only mode here.
    EXPECT_EQ(events->events.back().name, "Ignore set Playtime and play");
}

TEST_F(PlayTimePanels, TheBreaksCountdownRunsAcrossMidnightAndAfterARestart) {
    Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 22, 50, 0));
    GS::savePlayTime(true, 1800, 1800, false);  // play until 23:20, freeze until 23:50
    // 1860 seconds after 22:50 is 23:21, one minute into the break, so 29 of its 30 minutes
    // remain.
    Clock::advance(1800 + 60);
    ASSERT_TRUE(GS::isInFreezeTime());
    GameObject* root = buildEndPlaytimePanel(safeArea());
    root->SetActive(true);
    auto* end = root->GetComponent<EndPlaytime>();
    frames(1);
    EXPECT_EQ(end->textPlaytimeEnd->text, TxtTrans::t15_PlaytimeExpired + "00h30m");
    EXPECT_EQ(end->textTimeCountDown->text, "00:29:00");

    // The game closes during the break and opens again after midnight, the break long over.
    GS::resetForTests();
    // The clock moves between the reset and the loading, so the saved times are read as a start at
    // 00:10 would read them.
    Clock::setFixed(*DateTime::fromParts(2024, 3, 2, 0, 10, 0));
    GS::ensureLoaded();
    EXPECT_FALSE(GS::isInFreezeTime());
    EXPECT_FALSE(GS::isInPlayTime());
    // The panel from before the restart is still there and picks up the new state in its next
    // frame.
    frames(1);
    EXPECT_EQ(end->textDoneYouCanPlay->text, TxtTrans::t18_DonePlayNow);
    // The break ended at 23:50, twenty minutes earlier, and the countdown stops at zero and
    // doesn't go negative.
    EXPECT_EQ(end->textTimeCountDown->text, "00:00:00");
}

TEST_F(PlayTimePanels, ABreakThatCrossesMidnightStillBlocksUntilItEnds) {
    Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 23, 40, 0));
    GS::savePlayTime(true, 600, 1800, false);  // play until 23:50, freeze until 00:20
    // Now the date differs from the day the break began, so comparing times of day alone would
    // give the wrong answer.
    Clock::setFixed(*DateTime::fromParts(2024, 3, 2, 0, 5, 0));
    EXPECT_TRUE(GS::isInFreezeTime());
    // From 23:50 to 00:05 is 900 of the 1800 seconds, which leaves 900, or 15 minutes.
    EXPECT_EQ(GS::getRemainTimeString(GS::DatetimeStartFreezeTime, GS::secFreezeTime), "00:15:00");
    // One second past the end of the break at 00:20:00.
    Clock::setFixed(*DateTime::fromParts(2024, 3, 2, 0, 20, 1));
    EXPECT_FALSE(GS::isInFreezeTime());
}

} // namespace
