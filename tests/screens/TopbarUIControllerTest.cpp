// The battle's top bar and options popup played through taps and the Back
// key: pausing and resuming around the popup, replaying and leaving only
// after a Yes, the sound switch, and rating from the popup, which pays once
// for good.
#include "screens/TopbarUIController.h"

#include "battle/BattleScreens.h"
#include "core/GS.h"
#include "core/Links.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "screens/PopupAlert.h"
#include "screens/UIController.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/TxtTrans.h"

#include "screens/BattleSceneTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace qm;
using Status = GS::TimeStatusValue;
using test::showing;

// Runs each test with a pretended network connection and a link opener that records addresses
// instead of opening them. Tests can then count the visits to the store page through opened, and a
// test that needs to be offline turns the override off before it opens its battle.
class BattleOptions : public test::BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        Application::setReachabilityOverride(true);
        Links::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captures this fixture, so it has to be removed before the fixture is destroyed.
    // The overrides are global and would otherwise reach the tests that follow.
    void TearDown() override {
        Links::setOpener({});
        Application::setReachabilityOverride(std::nullopt);
        BattleSceneTest::TearDown();
    }
    // Dereferences the current instance without a check, so a battle must be open. It is looked up
    // on each call because opening another battle can replace the instance.
    static TopbarUIController& bar() { return *TopbarUIController::instance; }
    static GameObject* optionsButton(const char* name) {
        return findAny(std::string("PlayCanvas/SafeArea/popupOptions/Plaque/Face/") + name);
    }
    static void tapOptions() { tap(find("PlayCanvas/SafeArea/BtnOptions")); }
    // The message box on top, of a kind.
    template <class Box>
    static Box* topBox() {
        // Takes the last box found as the one on top, and gives null when there is none, so
        // callers assert on the result before using it.
        std::vector<Box*> boxes = FindObjectsOfType<Box>();
        return boxes.empty() ? nullptr : boxes.back();
    }
    std::vector<std::string> opened;
};

// Options pauses in both cases, so what differs is what Resume returns to: x2 when the battle was
// running, or still paused when the player had already paused it by button.
TEST_F(BattleOptions, TheOptionsPopupPausesAndResumeGoesOnAtTheSpeedBeforeUnlessThePlayerPaused) {
    struct Case {
        const char* name;
        bool pausedByButton;
        Status after;
    } cases[] = {{"running at x2", false, Status::PLAYX2}, {"paused with the pause button", true, Status::PAUSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openBattle();
        // Moves away from the normal speed first. A Resume that simply went back to x1 would
        // otherwise pass unnoticed.
        tap(find("PlayCanvas/SafeArea/BtnSpeed"));
        if (c.pausedByButton) tap(find("PlayCanvas/SafeArea/BtnPlayPause"));
        tapOptions();
        EXPECT_TRUE(bar().isOptionsShowing());
        EXPECT_EQ(GS::timeStatus, Status::PAUSE);
        // A second press while it shows changes nothing.
        bar().press_Options();
        // The time is already paused at this second press. If the press recorded that pause as the
        // state to return to, the Resume check below would find PAUSE instead of PLAYX2 in the
        // first case.
        EXPECT_EQ(GS::timeStatus, Status::PAUSE);

        tap(optionsButton("BtnResume"));
        EXPECT_FALSE(bar().isOptionsShowing());
        EXPECT_EQ(GS::timeStatus, c.after);
    }
}

// Back is pressed four times in effect layers: it opens the options, then closes the confirmation
// box alone, then closes the options and lets the battle run again at x1.
TEST_F(BattleOptions, BackClosesTheTopBoxThenTheOptionsAndOtherwiseOpensThem) {
    openBattle();
    pressBack();
    EXPECT_TRUE(bar().isOptionsShowing());
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);

    tap(optionsButton("BtnMenu"));
    ASSERT_EQ(PopupAlert::openCount(), 1);
    pressBack();
    EXPECT_EQ(PopupAlert::openCount(), 0);
    EXPECT_TRUE(bar().isOptionsShowing());
    EXPECT_EQ(activeScene(), sceneName::play);

    pressBack();
    EXPECT_FALSE(bar().isOptionsShowing());
    EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
}

// Each button is tried twice in the same battle, first answered with No and then with Yes, so the
// refusal must leave the button usable.
TEST_F(BattleOptions, ReplayAndMenuDuringABattleGoOnlyAfterYes) {
    struct Case {
        const char* button;
        const char* message;
        const char* scene;
    } cases[] = {{"BtnMenu", "menu", sceneName::index}, {"BtnReplay", "replay", sceneName::play}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        openBattle(0, 3);
        // A mark on this battle that a new battle would not carry.
        grid().CurrentMushroom(7777);
        // Pausing by button sets a flag that makes Resume stay paused. Leaving or replaying has to
        // clear it, or the next battle would start stopped; the checks after Yes look at both the
        // flag and the speed.
        tap(find("PlayCanvas/SafeArea/BtnPlayPause"));
        tapOptions();

        // No keeps the battle and its options.
        tap(optionsButton(c.button));
        PopupYesNo* box = topBox<PopupYesNo>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->lb_title->text, TxtTrans::bt01_AreYouSure);
        tap(box->btnNo->gameObject());
        frames(2);
        EXPECT_EQ(grid().CurrentMushroom(), 7777);
        EXPECT_TRUE(bar().isOptionsShowing());

        tap(optionsButton(c.button));
        box = topBox<PopupYesNo>();
        ASSERT_NE(box, nullptr);
        tap(box->btnYes->gameObject());
        frames(3);
        EXPECT_EQ(activeScene(), c.scene);
        EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 3);
        EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
        EXPECT_FALSE(GS::isPausingByPressButton);
        // This compares pointers and not text, which works because the table above holds the very
        // same constant. After Menu there is no new battle to inspect, so the grid is checked for
        // Replay alone.
        if (c.scene == sceneName::play) {
            ASSERT_NE(GridController::instance, nullptr);
            EXPECT_NE(grid().CurrentMushroom(), 7777);
        }
    }
}

// Each switch is checked in two places, the running flag and the stored number, since the setting
// has to outlast the run. The test relies on the sound being on at the start.
TEST_F(BattleOptions, TheSoundButtonSwitchesAndStoresTheSetting) {
    openBattle();
    tapOptions();
    EXPECT_EQ(bar().soundText->text, TopbarUIController::soundLabel(true));
    tap(optionsButton("BtnSound"));
    EXPECT_FALSE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt(GS::str_isSoundOn), 0);
    EXPECT_EQ(bar().soundText->text, "<b>" + TxtTrans::o06_Sound + TxtTrans::o04_SoundOff + "</b>");
    tap(optionsButton("BtnSound"));
    EXPECT_TRUE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt(GS::str_isSoundOn), 1);
}

// Covers three presses: the first pays, the second comes in the same run, and the third after a
// simulated restart. The store page opens on all three, so opened grows to 3 while the coins stay
// at before + 5.
TEST_F(BattleOptions, RatingPaysFiveCoinsOnceEvenAfterTheGameStartsAgain) {
    openBattle();
    const int before = HeroManage::COIN();
    tapOptions();
    tap(optionsButton("BtnRateOptions"));
    EXPECT_EQ(HeroManage::COIN(), before + 5);
    EXPECT_TRUE(KvUserInfo::IsRatedGame());
    EXPECT_EQ(opened, std::vector<std::string>{Links::storePage()});
    // The thanks come half a second later, counted in real time while paused.
    EXPECT_EQ(PopupAlert::openCount(), 0);
    // At 60 frames a second, 32 frames are about 0.53 seconds, just past the half second. The
    // battle is paused meanwhile, so a wait on the game clock would not end.
    frames(32);
    PopupOkScript* thanks = topBox<PopupOkScript>();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(thanks->lb_title->text, TxtTrans::r08_THANK);
    EXPECT_EQ(thanks->lb_content->text, TxtTrans::r09_CoinForRating);
    tap(thanks->btnOK->gameObject());

    // A second press only opens the store page.
    tap(optionsButton("BtnRateOptions"));
    // Forty frames are longer than the delay of the thanks, so a wrongly repeated message would be
    // open by now.
    frames(40);
    EXPECT_EQ(HeroManage::COIN(), before + 5);
    EXPECT_EQ(PopupAlert::openCount(), 0);
    EXPECT_EQ(opened.size(), 2u);

    // The game starts again: everything is read back from the store.
    Engine::reset();
    // The objects in memory are dropped one after another while Prefs is left alone. The rated
    // mark and the coins can then come back from the store and from nowhere else.
    SceneManager::clear();
    GS::resetForTests();
    GS::ensureLoaded();
    KvUserInfo::resetForTests();
    HeroManage::resetForTests();
    KvUserMap::resetForTests();
    // Clearing the scene manager took the scenes with it, so they are registered again before
    // openBattle needs one.
    scenes::registerGameScenes();
    openBattle();
    tapOptions();
    tap(optionsButton("BtnRateOptions"));
    frames(40);
    EXPECT_EQ(HeroManage::COIN(), before + 5);
    // The list belongs to the fixture and not to the game, so it keeps the two earlier visits
    // across the restart.
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(BattleOptions, RatingWithoutANetworkExplainsItAndChangesNothing) {
    Application::setReachabilityOverride(false);
    openBattle();
    const int before = HeroManage::COIN();
    tapOptions();
    tap(optionsButton("BtnRateOptions"));
    PopupOkScript* box = topBox<PopupOkScript>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lb_title->text, TxtTrans::r07_Error);
    EXPECT_EQ(box->lb_content->text, TxtTrans::r06_RatingInternetProblem);
    // The explanation comes at once, but a payment or a thank-you could still follow late, so the
    // delay is allowed to pass before the checks.
    frames(40);
    EXPECT_EQ(HeroManage::COIN(), before);
    EXPECT_FALSE(KvUserInfo::IsRatedGame());
    EXPECT_TRUE(opened.empty());
}

// The battle runs at x2 before the options open, then the shop replaces the options while the time
// stays paused. Leaving the shop must go straight to the battle at x2 and not back to the options,
// by either way out.
TEST_F(BattleOptions, TheSkillShopOpensOverTheBattleAndItsCloseOrBackGivesTheBattleBack) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back key" : "close button");
        openBattle();
        tap(find("PlayCanvas/SafeArea/BtnSpeed"));
        tapOptions();
        tap(optionsButton("BtnSkillShop"));
        UIController& ui = *UIController::instance;
        EXPECT_FALSE(bar().isOptionsShowing());
        EXPECT_TRUE(ui.isSkillShopShowing());
        EXPECT_EQ(GS::timeStatus, Status::PAUSE);
        if (byBack) pressBack();
        else tap(findAny("PlayCanvas/SafeArea/TeemoSkillTable/Plaque/Face/BtnCloseSkill"));
        frames(1);
        EXPECT_FALSE(ui.isSkillShopShowing());
        EXPECT_FALSE(bar().isOptionsShowing());
        EXPECT_EQ(GS::timeStatus, Status::PLAYX2);
    }
}

} // namespace
