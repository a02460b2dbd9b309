// The battle's screen played through real taps: the counters, pause and
// speed, the win and fail screens and what they do to the player's data,
// the build panel's buttons and the small defender sheet.
#include "screens/UIController.h"

#include "battle/BattleScreens.h"
#include "battle/HeroButton.h"
#include "core/GS.h"
#include "data/MapLevelData.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "screens/HeroButtonFace.h"
#include "screens/HeroInfoTable.h"
#include "screens/TopbarUIController.h"
#include "storage/HeroManage.h"
#include "text/TxtTrans.h"

#include "screens/BattleSceneTestSupport.h"

namespace {

using namespace qm;
using Status = GS::TimeStatusValue;
using BattleScreen = test::BattleSceneTest;
using test::showing;

// The screen is looked up again on each call because several tests open a battle more than once in
// one body, and a kept reference would still name the screen of the earlier scene. A battle has to
// be open before the first call.
UIController& ui() { return *UIController::instance; }

TEST(UIControllerText, TheWaveCounterShowsTwoDigitsEach) {
    EXPECT_EQ(UIController::stageText(3, 12), "03/12");
    EXPECT_EQ(UIController::stageText(12, 12), "12/12");
    EXPECT_EQ(UIController::stageText(1, 3), "01/03");
}

TEST(UIControllerText, TheFrameRateIsReportedInBandsOfFive) {
    // The band comes from frames divided by seconds, rounded down to a multiple of five: 580 / 10
    // = 58 gives 55to60. A rate on a border belongs to the upper band, so 60 gives 60to65. A rate
    // of 200 stays in the last band, 65to70, and zero seconds gives the lowest band instead of a
    // division by zero.
    struct Case {
        int frames;
        float seconds;
        const char* band;
    } cases[] = {{580, 10, "55to60"}, {30, 10, "00to05"}, {600, 10, "60to65"}, {2000, 10, "65to70"}, {0, 0, "00to05"}};
    for (const Case& c : cases) EXPECT_EQ(UIController::fpsBand(c.frames, c.seconds), c.band) << c.frames;
}

TEST_F(BattleScreen, RegistersAsTheBattlesScreensAndShowsTheLevelsCounters) {
    openBattle(0, 0);
    EXPECT_EQ(BattleScreens::instance, UIController::instance.get());
    ASSERT_NE(MapLevelData::Instance, nullptr);
    const MapLevel* level = MapLevelData::Instance->getMapLevelById(KvUserMap::Instance().IDMoi());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ui().txtMushroom->text, std::to_string(level->startMushuroom));
    // The counter starts at wave 1, not 0, as soon as the battle is open and before any frame is
    // run here.
    EXPECT_EQ(ui().wave->text, UIController::stageText(1, grid().totalWave));
    EXPECT_EQ(ui().txtLives->text, std::to_string(level->teemoHp));
    EXPECT_EQ(GS::timeStatus, Status::PLAYX1);

    // The purse follows the battle.
    grid().CurrentMushroom(77);
    EXPECT_EQ(ui().txtMushroom->text, "77");

    // Leaving the scene leaves the battle without screens.
    open(sceneName::index);
    EXPECT_EQ(BattleScreens::instance, nullptr);
}

TEST_F(BattleScreen, PauseStaysUntilThePauseButtonResumesAndSpeedWaitsWhilePaused) {
    openBattle();
    TopbarUIController& bar = *TopbarUIController::instance;
    // The speed goes to x2 before the pause so that resuming has something to bring back; at x1
    // the test could not tell a restored speed from a reset one.
    tap(find("PlayCanvas/SafeArea/BtnSpeed"));
    EXPECT_EQ(GS::timeStatus, Status::PLAYX2);
    EXPECT_EQ(bar.btn_speed->text, "<b>x2</b>");

    tap(find("PlayCanvas/SafeArea/BtnPlayPause"));
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    // This flag sets the player's own pause apart from one made for a popup. The showGame(false)
    // below leaves the game paused while it is set, whereas closing the defender sheet in a later
    // test, after pauseGame(), does resume.
    EXPECT_TRUE(GS::isPausingByPressButton);
    EXPECT_TRUE(showing(bar.sp_Pause));
    EXPECT_FALSE(showing(bar.sp_Play));

    // A popup closing does not undo the player's own pause, and speed waits.
    BattleScreens::get().showGame(false);
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    tap(find("PlayCanvas/SafeArea/BtnSpeed"));
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);

    tap(find("PlayCanvas/SafeArea/BtnPlayPause"));
    // The tap on the speed button during the pause is dropped, not saved up: the game comes back
    // at the x2 chosen before the pause.
    EXPECT_EQ(GS::timeStatus, Status::PLAYX2);
    EXPECT_TRUE(showing(bar.sp_Play));

    // A speed set from elsewhere (a scripted run) shows on the button too.
    GS::setTimeScale(Status::PLAYX1);
    // The speed was set past the button, so the label is read only after a frame has run.
    frames(1);
    EXPECT_EQ(bar.btn_speed->text, "<b>x1</b>");
}

TEST_F(BattleScreen, ResumingAGameThatIsNotPausedOnlyWarns) {
    openBattle();
    // The capture begins after the battle has opened, so the warning looked for comes from the
    // showGame() call and not from the scene's start.
    LogCapture log;
    BattleScreens::get().showGame(true);
    EXPECT_TRUE(log.has(LogLevel::Warning, "showGame() but game is not pausing"));
    EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
}

TEST_F(BattleScreen, TheWinScreenPausesPaysMovesTheMapOnAndRevealsStarsInRealTime) {
    // The coin count also picks the wording: 2 takes the plural ending, 1 and 0 share the singular
    // one, and -1 means that no coin line is shown at all. Zero therefore still shows a line
    // although it pays nothing.
    struct Case {
        int coins;
        const std::string* ending;  // none: no coin line
    } cases[] = {
        {2, &TxtTrans::w19_WinCoinEndMany},
        {1, &TxtTrans::w18_WinCoinEnd1},
        {0, &TxtTrans::w18_WinCoinEnd1},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // Each case opens map 2 afresh, since the win before it has already moved the player on to
        // map 3.
        openBattle(0, 2);
        const int coinsBefore = HeroManage::COIN();
        BattleScreens::get().ShowWinPopup(2, c.coins, false);

        EXPECT_EQ(GS::timeStatus, Status::PAUSE);
        // The map moves on as soon as the win screen opens, before any button is tapped, so a
        // player who leaves from here keeps the progress.
        EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 3);
        // The -1 of the case without a coin line must not be taken off the player's coins, so the
        // expected payment is never below zero.
        EXPECT_EQ(HeroManage::COIN(), coinsBefore + std::max(c.coins, 0));
        EXPECT_TRUE(showing(ui().panelWin));
        EXPECT_EQ(showing(ui().nuGiftCoinWin), c.ending != nullptr);
        if (c.ending) {
            EXPECT_EQ(ui().nuGiftCoinWin->text, TxtTrans::w17_WinCoinStart + std::to_string(c.coins) + *c.ending);
        }
        // The total on the screen already includes the gift, so the payment has to come before
        // this label is filled in; the other order would show the old total in the cases that pay
        // 2 or 1.
        EXPECT_EQ(ui().nuCoinWin->text, std::to_string(HeroManage::COIN()));
        EXPECT_FALSE(ui().congratulationText->text.empty());

        // Two stars 0.6 s apart, the third never; the next-map button at 2.1 s.
        ASSERT_EQ(ui().iconStar.size(), 3u);
        EXPECT_TRUE(showing(ui().iconStar[0]));
        EXPECT_FALSE(showing(ui().iconStar[1]));
        // At 60 frames a second the second star is due at frame 36, so 37 frames just pass it. The
        // 95 frames further down bring the count to 132, or 2.2 s, just past the button's 2.1 s.
        // The game is paused throughout, so these delays cannot run on the battle's own clock.
        frames(37);
        EXPECT_TRUE(showing(ui().iconStar[1]));
        EXPECT_FALSE(showing(ui().BtnNextWin));
        frames(95);
        EXPECT_TRUE(showing(ui().BtnNextWin));
        EXPECT_FALSE(showing(ui().iconStar[2]));
        EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    }
}

TEST_F(BattleScreen, NextMapPlaysTheMapTheWinOpenedOrSendsThePlayerToTheWorldsAfterTheLast) {
    struct Case {
        int world, map;
        const char* scene;
        int nextWorld, nextMap;
    } cases[] = {{0, 4, sceneName::play, 0, 5}, {0, 19, sceneName::season, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        openBattle(c.world, c.map);
        BattleScreens::get().ShowWinPopup(3, 0, false);
        // 130 frames are about 2.17 s, just enough for the next-map button, which comes at 2.1 s;
        // a tap before that would find it hidden.
        frames(130);
        tap(ui().BtnNextWin.get());
        frames(2);
        EXPECT_EQ(activeScene(), c.scene);
        EXPECT_EQ(KvUserMap::Instance().currentWorldLevel, c.nextWorld);
        EXPECT_EQ(KvUserMap::Instance().currentMapLevel, c.nextMap);
        // The win screen had paused the game, so leaving it has to set the time back to x1, also
        // when the next scene is not a battle.
        EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
    }
}

TEST_F(BattleScreen, TheFailScreenPaysItsCoinAndItsReplayButtonComesAfterASecond) {
    openBattle(0, 3);
    const int coinsBefore = HeroManage::COIN();
    BattleScreens::get().ShowFailPopup(1);
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    EXPECT_EQ(HeroManage::COIN(), coinsBefore + 1);
    // Unlike a win, a fail leaves the player on the same map, which is what lets the replay button
    // open map 3 again.
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 3);
    EXPECT_TRUE(showing(ui().panelFail));
    EXPECT_EQ(ui().nuGiftCoinFail->text, TxtTrans::w15_GiftFailCoin + "1" + TxtTrans::w16_failcoin);
    EXPECT_FALSE(showing(ui().BtnReplayFail));
    // The button is still hidden after 60 frames and out by frame 74, so its delay is held to
    // between 1 and about 1.23 seconds.
    frames(60);
    EXPECT_FALSE(showing(ui().BtnReplayFail));
    frames(14);
    EXPECT_TRUE(showing(ui().BtnReplayFail));

    tap(ui().BtnReplayFail.get());
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::play);
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 3);
    EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
    // By now ui() names the screen of the reopened scene, so this checks that the new battle
    // starts without the old fail panel.
    EXPECT_FALSE(showing(ui().panelFail));
}

TEST_F(BattleScreen, AFailWithoutACoinLineHidesItPaysNothingAndClosesUpTheRows) {
    openBattle(0, 0);
    const int coinsBefore = HeroManage::COIN();
    BattleScreens::get().ShowFailPopup(-1);
    frames(1);
    EXPECT_FALSE(showing(ui().nuGiftCoinFail));
    EXPECT_EQ(HeroManage::COIN(), coinsBefore);
    // The height is read after a frame has run, so that the rows have been laid out without the
    // hidden line.
    const float withoutLine = ui().nuCoinFail->GetComponent<ui::RectTransform>()->screenRect().y;

    openBattle(0, 3);
    // A payment of 0 keeps its line while -1 removes it. That makes this battle the yardstick for
    // the row positions, as neither of the two pays anything.
    BattleScreens::get().ShowFailPopup(0);
    frames(1);
    EXPECT_TRUE(showing(ui().nuGiftCoinFail));
    const float withLine = ui().nuCoinFail->GetComponent<ui::RectTransform>()->screenRect().y;
    // The coin total takes the place of the missing line.
    EXPECT_GT(withoutLine, withLine + 40);
}

TEST_F(BattleScreen, ABuildButtonWithoutItsPictureShowsTheDefendersInitialAndDimsWhenUnaffordable) {
    openBattle();
    GameObject* button = findAny("PlayCanvas/SafeArea/addHeroPanel/heroBtn40011");
    ASSERT_NE(button, nullptr);
    auto* face = button->GetComponent<HeroButtonFace>();
    ASSERT_NE(face, nullptr);
    // The copy's HeroButton points at its own parts, not the prototype's.
    auto* hero = button->GetComponent<HeroButton>();
    ASSERT_TRUE(hero->iconHero);
    EXPECT_EQ(hero->iconHero->gameObject()->transform()->parent(), button->transform());
    // With 1000 mushrooms the defender is affordable, so the brightness measured further down is
    // that of the undimmed plate. The purse then drops to 0, and the sum of red, green and blue
    // must fall.
    grid().CurrentMushroom(1000);
    grid().ShowAddHeroPanel(GridController::cellAnchor(7, 4));
    // The shipped picture shows; the plate only stands in for a missing one.
    frames(2);
    EXPECT_EQ(hero->iconHero->sprite, "avartar/40011");
    EXPECT_FALSE(face->showsPlate());
    // The sprite is swapped for a name without a picture, and the plate must notice this while the
    // panel is open, not only when the button is built.
    hero->iconHero->sprite = "avartar/missing";
    frames(2);
    EXPECT_TRUE(face->showsPlate());
    const auto* initial = button->transform()->Find("Plate/Initial")->gameObject()->GetComponent<ui::Label>();
    EXPECT_EQ(initial->text, "<b>" + GS::GetNameHero(40011).substr(0, 1) + "</b>");
    EXPECT_EQ(hero->priceTxt->text, std::to_string(grid().mapHeroInMap.at(40011)->buildCost));

    auto* plate = button->transform()->Find("Plate")->gameObject()->GetComponent<ui::Image>();
    const float bright = plate->color.r + plate->color.g + plate->color.b;
    grid().CurrentMushroom(0);
    frames(2);
    EXPECT_LT(plate->color.r + plate->color.g + plate->color.b, bright);
}

TEST_F(BattleScreen, TheDefenderSheetPausesAndItsCloseButtonResumes) {
    openBattle();
    // The pause is asked for before the sheet opens; the sheet must leave it standing, and its
    // close button must then end it.
    BattleScreens::get().pauseGame();
    BattleScreens::get().showHeroInfo(40012, 1.5f);
    EXPECT_TRUE(BattleScreens::get().isHeroInfoShowing());
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    ASSERT_TRUE(ui().heroInfoSheet->txtname);
    // The name is searched for within the label, so other text or markup around it does not
    // matter.
    EXPECT_NE(ui().heroInfoSheet->txtname->text.find(GS::GetNameHero(40012)), std::string::npos);
    tap(findAny("PlayCanvas/SafeArea/popupHeroInfo/Plaque/Face/Left/BtnCloseInfo"));
    EXPECT_FALSE(BattleScreens::get().isHeroInfoShowing());
    EXPECT_EQ(GS::timeStatus, Status::PLAYX1);
}

} // namespace

namespace {

using namespace qm;
using Status = GS::TimeStatusValue;
using BattleScreen = test::BattleSceneTest;

} // namespace

namespace {

using namespace qm;
using BattleScreen = test::BattleSceneTest;

// The rows of a popup's plaque: every direct child of its face.
std::vector<GameObject*> rowsOf(GameObject* popup) {
    // Hidden children are returned too, so the caller has to skip them. A popup without a
    // Plaque/Face gives an empty list, which the caller's minimum of two rows turns into a
    // failure.
    std::vector<GameObject*> rows;
    Transform* face = popup->transform()->Find("Plaque/Face");
    if (!face) return rows;
    for (Transform* t : face->children()) rows.push_back(t->gameObject());
    return rows;
}

TEST_F(BattleScreen, EachPopupsLinesAndButtonsSitInsideItsPlaqueWithoutOverlapping) {
    openBattle(0, 2);
    BattleScreens::get().ShowWinPopup(3, 2, true);
    BattleScreens::get().ShowFailPopup(1);
    BattleScreens::get().showHeroInfo(40011, 1);
    frames(200);  // every delayed button, the gift and the rating request are out
    TopbarUIController::instance->press_Options();
    frames(1);
    for (const char* name : {"panelWin", "panelFail", "panelAixiGift", "panelRate", "popupOptions"}) {
        SCOPED_TRACE(name);
        GameObject* popup = findAny(std::string("PlayCanvas/SafeArea/") + name);
        ASSERT_NE(popup, nullptr);
        const ui::Rect plaque = popup->transform()->Find("Plaque")->gameObject()->GetComponent<ui::RectTransform>()->screenRect();
        std::vector<std::pair<std::string, ui::Rect>> placed;
        for (GameObject* row : rowsOf(popup)) {
            // A hidden row still has a rectangle but takes up no visible room, so it must not
            // count as an overlap.
            if (!row->activeSelf()) continue;
            const ui::Rect r = row->GetComponent<ui::RectTransform>()->screenRect();
            if (row->name != "Ribbon") {  // the title ribbon rides on the top edge
                EXPECT_TRUE(plaque.contains(r.min()) && plaque.contains(r.max())) << row->name;
            }
            // Each row is compared only with those placed before it, which covers every pair once.
            // Two rows collide only if they share more than one unit in both directions, so rows
            // that merely touch, or overlap by half a unit through rounding, pass.
            for (const auto& [other, o] : placed)
                EXPECT_FALSE(r.intersect(o).width > 1 && r.intersect(o).height > 1) << row->name << " over " << other;
            placed.emplace_back(row->name, r);
        }
        // With fewer than two rows the overlap check would have nothing to compare and would pass
        // without proving anything.
        EXPECT_GE(placed.size(), 2u);
    }
}

} // namespace
