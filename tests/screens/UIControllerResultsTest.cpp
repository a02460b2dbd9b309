// The win screen's later parts played through taps: the gifts it lists, the
// rating request (when it comes, what the gift announcement does to it, what
// rating pays), the share hint and the share button; the fail screen's way
// to the skill shop; the next wave's preview; the screen in the player's
// language; and the small coin and star components.
#include "screens/UIController.h"

#include "battle/BattleScreens.h"
#include "core/GS.h"
#include "core/Links.h"
#include "data/MonsterWaveData.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "screens/CoinUpdateValue.h"
#include "screens/EndGamePanel.h"
#include "screens/GiftItem.h"
#include "screens/NextWavePreview.h"
#include "screens/PopupAlert.h"
#include "screens/RatePopup.h"
#include "screens/TopbarUIController.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/LanguageName.h"
#include "text/TxtTrans.h"

#include "screens/BattleSceneTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qm;
using Status = GS::TimeStatusValue;
using test::showing;

// Opens battles with a pretended network and a recording link opener, and gives short ways to the
// parts of the win screen. Most tests call ShowWinPopup directly instead of playing a battle to
// its end, then step the frames with seconds() to reach the delayed panels.
class WinScreen : public test::BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        Application::setReachabilityOverride(true);
        Links::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Links::setOpener({});
        Application::setReachabilityOverride(std::nullopt);
        // Language is shared by the whole program. A test that changes it, or stops early after
        // changing it, would otherwise leave the following tests in that language.
        TxtTrans::SetLang(languageName::English);
        BattleSceneTest::TearDown();
    }
    static UIController& ui() { return *UIController::instance; }
    static RatePopup& rate() { return *ui().panelRate->GetComponent<RatePopup>(); }
    static GameObject* winButton(const std::string& path) {
        return findAny("PlayCanvas/SafeArea/panelWin/Plaque/Face/" + path);
    }
    // The entries the win screen put in its gift row.
    static std::vector<GiftItem*> giftEntries() {
        std::vector<GiftItem*> out;
        // Children without a GiftItem are skipped. The rest keep their order in the row, which
        // lets the first test below compare them with the grid's gifts index by index.
        for (Transform* t : ui().giftList->transform()->children())
            if (auto* g = t->gameObject()->GetComponent<GiftItem>()) out.push_back(g);
        return out;
    }
    // Converts to frames at 60 a second. Adding 0.5 rounds to the nearest frame, because 2.9f * 60
    // may fall just under 174 and the cast alone would cut it to 173.
    static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    std::vector<std::string> opened;
};

TEST_F(WinScreen, TheFirstWinListsTheDefenderGiftWithItsPictureAndSkillGiftsWithDrawnIcons) {
    // The second map, open and never won, gives one skill charge per star.
    KvUserMap::Instance().setInfoMapLevelId(0, 1, 0, KvUserMapLevel::Open);
    openBattle(0, 1);
    // With 10 health left the win earns three stars, hence the three gifts expected below.
    grid().teemoHP = 10;
    grid().winLevel();
    frames(1);
    const std::vector<GiftModel>& gifts = grid().listGift;
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_TRUE(showing(ui().giftList));
    const std::vector<GiftItem*> entries = giftEntries();
    ASSERT_EQ(entries.size(), gifts.size());
    for (size_t i = 0; i < gifts.size(); ++i) {
        // The object's name carries the gift's id, so this also checks that the entries follow the
        // order of the list.
        EXPECT_EQ(entries[i]->gameObject()->name, "zzGift" + std::to_string(gifts[i].id));
        EXPECT_EQ(entries[i]->numGift->text, "x1");
        // The copy's parts are its own, not the prototype's.
        EXPECT_EQ(entries[i]->numGift->gameObject()->transform()->parent()->parent(), entries[i]->transform());
        // No skill picture is shipped: the skill's drawn icon stands in.
        EXPECT_TRUE(entries[i]->showsDrawn());
        // The drawn icon is a child named after the same id. Checking that it shows makes sure the
        // right one was switched on, not merely that some icon is drawn.
        EXPECT_TRUE(showing(findAny("PlayCanvas/SafeArea/panelWin/Plaque/Face/giftList/" +
                                    entries[i]->gameObject()->name + "/Drawn" + std::to_string(gifts[i].id))));
    }
}

// An empty gift list must hide the row as well as leave it without entries.
TEST_F(WinScreen, AWinWithoutGiftsHidesTheGiftRow) {
    openBattle(0, 5);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    frames(1);
    EXPECT_TRUE(giftEntries().empty());
    EXPECT_FALSE(showing(ui().giftList));
}

TEST_F(WinScreen, TheDefenderGiftsEntryShowsItsPicture) {
    openBattle(0, 0);
    // The gift is put in the grid's list before the popup is shown, because the win screen builds
    // its entries from that list. With a picture path given, the entry must use the picture and
    // not the drawn icon.
    grid().listGift.emplace_back(40021, "avartar/40021");
    BattleScreens::get().ShowWinPopup(3, 0, true);
    frames(1);
    ASSERT_EQ(giftEntries().size(), 1u);
    EXPECT_FALSE(giftEntries()[0]->showsDrawn());
    EXPECT_EQ(giftEntries()[0]->spriteIcon->sprite, "avartar/40021");
}

// Looks just before and just after the moment: 174 frames are 2.9 seconds and 12 more make 3.1.
// The game time is paused throughout, so the delay cannot depend on it.
TEST_F(WinScreen, TheRatingRequestComesAtThreeSecondsOnlyWhileTheGameIsNotRated) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated ? "rated" : "not rated");
        KvUserInfo::IsRatedGame(rated);
        openBattle(0, 4);
        BattleScreens::get().ShowWinPopup(2, 0, false);
        seconds(2.9f);
        EXPECT_FALSE(showing(ui().panelRate));
        seconds(0.2f);
        EXPECT_EQ(showing(ui().panelRate), !rated);
        EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    }
}

// The announcement appears at two seconds, between the looks at 1.9 and 2.1. At 4.1 seconds the
// rating request is overdue but still held back, and closing the announcement releases it by the
// next frame.
TEST_F(WinScreen, TheGiftAnnouncementHoldsTheRatingRequestUntilItIsClosed) {
    openBattle(0, 0);
    BattleScreens::get().ShowWinPopup(3, 0, true);
    seconds(1.9f);
    EXPECT_FALSE(showing(ui().panelAixiGift));
    seconds(0.2f);
    EXPECT_TRUE(showing(ui().panelAixiGift));
    seconds(2);
    EXPECT_FALSE(showing(ui().panelRate));
    tap(findAny("PlayCanvas/SafeArea/panelAixiGift/Plaque/Face/BtnOKGift"));
    frames(1);
    EXPECT_FALSE(showing(ui().panelAixiGift));
    EXPECT_TRUE(showing(ui().panelRate));
}

// Follows the request through its changes: the payment and the button swap happen on the tap
// itself, while the thanks replace the first text within a quarter of a second. The coin number on
// the win screen must follow the payment at once.
TEST_F(WinScreen, RatingFromTheRequestPaysOnceThanksThePlayerAndLeavesOnlyClose) {
    openBattle(0, 4);
    const int before = HeroManage::COIN();
    BattleScreens::get().ShowWinPopup(3, 0, false);
    seconds(3.1f);
    ASSERT_TRUE(showing(ui().panelRate));
    tap(rate().RateButton.get());
    EXPECT_TRUE(KvUserInfo::IsRatedGame());
    EXPECT_EQ(HeroManage::COIN(), before + RatePopup::kCoinsForRating);
    EXPECT_EQ(ui().nuCoinWin->text, std::to_string(before + RatePopup::kCoinsForRating));
    EXPECT_EQ(opened, std::vector<std::string>{Links::storePage()});
    EXPECT_TRUE(showing(rate().CloseButton));
    EXPECT_FALSE(showing(rate().RateButton));
    EXPECT_FALSE(showing(rate().RemindButton));
    EXPECT_EQ(rate().textRate->text, TxtTrans::r03_RateGameHighStar);
    seconds(0.25f);
    EXPECT_EQ(rate().textRate->text, TxtTrans::r05_ThankYouForYourRating);
    EXPECT_EQ(rate().textPlusCoin->text, TxtTrans::r04_GiftForRating);
    // Not yet dismissed, the share hint comes with the thanks.
    EXPECT_TRUE(showing(ui().panelGuideShare));

    // The win screen's own rate button now only opens the store page.
    tap(rate().CloseButton.get());
    EXPECT_FALSE(showing(ui().panelRate));
    tap(winButton("Extras/BtnRateWin"));
    // Forty frames leave time for a delayed payment to show up before the coins are compared
    // again.
    frames(40);
    EXPECT_EQ(HeroManage::COIN(), before + RatePopup::kCoinsForRating);
    EXPECT_EQ(opened.size(), 2u);
}

// Offline, the request must stay open with its rate button, so that the player can try again once
// connected.
TEST_F(WinScreen, RatingOfflineChangesNothingAndKeepsTheButtons) {
    Application::setReachabilityOverride(false);
    openBattle(0, 4);
    const int before = HeroManage::COIN();
    BattleScreens::get().ShowWinPopup(3, 0, false);
    seconds(3.1f);
    tap(rate().RateButton.get());
    EXPECT_EQ(PopupAlert::openCount(), 1);
    EXPECT_EQ(HeroManage::COIN(), before);
    EXPECT_FALSE(KvUserInfo::IsRatedGame());
    EXPECT_TRUE(showing(rate().RateButton));
    EXPECT_TRUE(opened.empty());
}

// Later closes the request without marking the game as rated, and the hint then takes its place.
// The hint's OK is what ends it, so the test checks that it is still there after Later and gone
// after OK.
TEST_F(WinScreen, LaterShowsTheShareHintUntilItsOkDismissesItForGood) {
    openBattle(0, 4);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    seconds(3.1f);
    tap(rate().RemindButton.get());
    EXPECT_FALSE(showing(ui().panelRate));
    EXPECT_FALSE(KvUserInfo::IsRatedGame());
    ASSERT_TRUE(showing(ui().panelGuideShare));
    tap(findAny("PlayCanvas/SafeArea/panelWin/Plaque/Face/Extras/BtnShareWin/panelGuideShare/Face/BtnOKGuideShare"));
    EXPECT_FALSE(showing(ui().panelGuideShare));
    // The running value and the stored one are both checked: the first governs the next win in
    // this run, the second a later start.
    EXPECT_EQ(GS::guideShare, 1);
    EXPECT_EQ(Prefs::GetInt(GS::str_GuideShare), 1);

    // Dismissed once, the next win's request closes without it.
    openBattle(0, 5);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    seconds(3.1f);
    tap(rate().RemindButton.get());
    EXPECT_FALSE(showing(ui().panelGuideShare));
}

TEST_F(WinScreen, ShareSaysItIsNotAvailableYet) {
    openBattle(0, 4);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    // At 2.2 seconds the rating request, due at three, has not yet come up over the share button.
    seconds(2.2f);
    tap(winButton("Extras/BtnShareWin"));
    auto boxes = FindObjectsOfType<PopupOkScript>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->lb_title->text, TxtTrans::n01_ComingSoon);
    EXPECT_EQ(boxes[0]->lb_content->text, TxtTrans::n02_NotAvailableYet);
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
}

// The first Back takes away the rating request. The second has nothing left to close and must do
// nothing, because opening the options or resuming would bring a finished battle back to life.
TEST_F(WinScreen, BackOnTheWinScreenClosesItsRequestButNeverResumesOrLeaves) {
    openBattle(0, 4);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    seconds(3.1f);
    pressBack();
    EXPECT_FALSE(showing(ui().panelRate));
    pressBack();
    frames(2);
    EXPECT_TRUE(showing(ui().panelWin));
    EXPECT_FALSE(TopbarUIController::instance->isOptionsShowing());
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    EXPECT_EQ(activeScene(), sceneName::play);
}

TEST_F(WinScreen, MenuOnTheWinScreenGoesToTheMapBoardWithTheNextMapCurrent) {
    openBattle(0, 4);
    BattleScreens::get().ShowWinPopup(3, 0, false);
    // Half a second in, the tap comes well before the rating request could cover the button.
    seconds(0.5f);
    tap(winButton("Buttons/BtnMenuWin"));
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::index);
    // The battle was on map 4, so after the win the board must stand on map 5.
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 5);
}

// Opened from the fail screen, the shop must return there when closed. From the options it gives
// the battle back its speed, but here the time has to stay paused because the battle is lost.
TEST_F(WinScreen, TheFailScreensShopButtonOpensTheSkillShopAndTheBattleStaysOver) {
    openBattle(0, 3);
    grid().FailLevel();
    seconds(1.3f);
    tap(findAny("PlayCanvas/SafeArea/panelFail/Plaque/Face/Shop/BtnShopFail"));
    frames(1);
    EXPECT_TRUE(ui().isSkillShopShowing());
    // Over the fail screen, where its buttons take the taps.
    GameObject* ok = findAny("PlayCanvas/SafeArea/TeemoSkillTable/Plaque/Face/BtnOKSkill");
    ASSERT_NE(ok, nullptr);
    tap(ok);
    frames(2);
    EXPECT_FALSE(ui().isSkillShopShowing());
    EXPECT_EQ(GS::timeStatus, Status::PAUSE);
    EXPECT_TRUE(showing(ui().panelFail));
}

// An empty result means nothing is asked, which is different from a flag of false. In world 0 that
// holds for both results on map 0 and for a win on map 1; each other row gives a value. Map 0 of
// world 1 already counts as later, so the exemption belongs to the first world and not to the map
// number.
TEST(AdvertCheck, AsksNothingOnTheFirstMapOnlyAFailOnTheSecondAndEveryResultLater) {
    struct Case {
        int world, map;
        bool isFail;
        std::optional<bool> flag;
    } cases[] = {
        {0, 0, false, std::nullopt}, {0, 0, true, std::nullopt}, {0, 1, false, std::nullopt}, {0, 1, true, true},
        {0, 2, false, true},         {0, 2, true, false},        {1, 0, false, true},         {1, 0, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIController::advertFlag(c.world, c.map, c.isFail), c.flag) << c.world << "/" << c.map << c.isFail;
}

TEST_F(WinScreen, TheResultScreensReportTheirEventsWithTheLineupAndTheWave) {
    openBattle(0, 3);
    frames(1);
    grid().FailLevel();
    const std::vector<std::string> names = eventNames();
    const std::string level = GS::getLevelNumberString();
    // Calling front() or back() on an empty list is undefined, so this stops the test first. Other
    // events may lie between the start and the fail, so the checks look at the two ends alone.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "Start_L_" + level);
    EXPECT_EQ(names.back(), "Fail_L_" + level);
}

// ---- the next wave ----

TEST(NextWavePreviewText, SumsEachKindOfARowInTheOrderTheyCome) {
    const std::string scout = TxtTrans::bt06_Scout, footman = TxtTrans::bt07_Footman;
    // The two escaped bytes are the UTF-8 form of the multiplication sign.
    const std::string x = " \xC3\x97";
    // A row is a list of kind_count groups split by "|". In the third case footman comes first
    // with 1, then scout with 2, then footman again with 3: the sums are 1 + 3 = 4 and 2, and
    // footman keeps its first place. A kind that is not known is shown as "?" with its count.
    struct Case {
        const char* groups;
        std::string line;
    } cases[] = {
        {"100101_6", scout + x + "6"},
        {"100101_4|100102_4", scout + x + "4, " + footman + x + "4"},
        {"100102_1|100101_2|100102_3", footman + x + "4, " + scout + x + "2"},
        // Malformed groups and empty counts show nothing rather than a wrong count.
        {"100101_0|junk|_5|100102_2", footman + x + "2"},
        {"", ""},
        {"555_2", "?" + x + "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextWavePreview::groupsText(c.groups), c.line) << c.groups;
}

TEST(NextWavePreviewText, AWavePastTheLevelsLastShowsNothing) {
    EXPECT_EQ(NextWavePreview::previewLines(100101, 99, 1), "");
    // The same level with wave 1 must give some text. Without this, a level id that matched
    // nothing would make the check above pass for the wrong reason.
    EXPECT_NE(NextWavePreview::previewLines(100101, 1, 1), "");
}

TEST(NextWavePreviewText, NamesEachPathWhenThereAreSeveral) {
    const MonsterWaveData& waves = MonsterWaveData::Instance();
    // Find a level with a second path.
    for (const MonsterWave& row : waves.MonsterWaveList) {
        if (row.pathnum != 2) continue;
        // A row's id is the level id followed by two more digits, so integer division by 100
        // removes them: 10010102 would give 100101.
        const int level = row.id / 100;
        const std::string text = NextWavePreview::previewLines(level, row.wavenum, 2);
        // The label of path 2 must begin a line. With a single line that is position 0, when path
        // 1 has nothing to show in this wave; with two lines it is right after the first line
        // break.
        EXPECT_EQ(text.find(TxtTrans::bt05_Path + "2: "), text.find('\n') == std::string::npos ? 0 : text.find('\n') + 1)
            << text;
        return;
    }
    // Reached when the loop ends without finding a second path, since the first match returns. The
    // test is then reported as skipped and not as passed.
    GTEST_SKIP() << "no level has two paths";
}

using WavePreview = test::BattleSceneTest;

TEST_F(WavePreview, ShowsWhileAWaveIsAnnouncedAndHidesWhenItWalks) {
    openBattle(0, 0);
    frames(2);
    auto* preview = FindObjectOfType<NextWavePreview>();
    ASSERT_NE(preview, nullptr);
    GameObject* panel = preview->panel.get();
    ASSERT_TRUE(showing(panel)) << "the first wave is announced at the start";
    // The panel must show exactly what the static function gives for wave 1 of the level on one
    // path, so the text tests above also hold for what is on screen.
    EXPECT_EQ(preview->lines->text, NextWavePreview::previewLines(grid().levelId, 1, 1));
    // It waits on the game clock, like the wave.
    GS::setTimeScale(Status::PAUSE);
    // Four hundred frames are as many as the loop below allows the wave to begin. If the panel is
    // still showing after them, the pause is what held it.
    frames(400);
    EXPECT_TRUE(showing(panel));
    GS::setTimeScale(Status::PLAYX1);
    // Stops at the first frame in which the wave walks, with a limit so that a wave that does not
    // come fails the test instead of hanging it. The extra frame after it lets the preview notice
    // the change.
    for (int i = 0; i < 400 && !grid().isinAWave; ++i) frames(1);
    frames(1);
    EXPECT_TRUE(grid().isinAWave);
    EXPECT_FALSE(showing(panel));
}

// ---- the screen in the player's language ----

TEST_F(WinScreen, TheBattleScreenSpeaksThePlayersLanguage) {
    for (const char* code : {languageName::Vietnamese, languageName::Japanese}) {
        SCOPED_TRACE(code);
        // The language is set before the battle opens, so the labels checked below belong to a
        // scene opened in that language.
        TxtTrans::SetLang(code);
        openBattle(0, 4);
        frames(1);
        // The ribbon's word is looked for anywhere in its label, whereas the two button labels
        // below must match exactly, bold tags included.
        const auto* victory = findAny("PlayCanvas/SafeArea/panelWin/Plaque/Face/Ribbon")->GetComponentInChildren<ui::Label>(true);
        ASSERT_NE(victory, nullptr);
        EXPECT_NE(victory->text.find(TxtTrans::w01_Victory), std::string::npos);
        const auto* resume = findAny("PlayCanvas/SafeArea/popupOptions/Plaque/Face/BtnResume/Face/o01_Resume")
                                 ->GetComponent<ui::Label>();
        EXPECT_EQ(resume->text, "<b>" + TxtTrans::o01_Resume + "</b>");
        // The translated text needs the font that goes with the chosen language, so the label must
        // use the one TxtTrans holds at this moment.
        EXPECT_EQ(resume->font, TxtTrans::font);
        const auto* later = findAny("PlayCanvas/SafeArea/panelRate/Plaque/Face/Buttons/RemindButton/Face/btnDoLater")
                                ->GetComponent<ui::Label>();
        EXPECT_EQ(later->text, "<b>" + TxtTrans::r02_IDoItlater + "</b>");

        // Every cheer stays on its one line, however long it runs in this language.
        for (int i = 0; i < 12; ++i) {
            // One call shows one cheer, so the call is repeated and the label measured each time
            // after a frame.
            ui().showTextCongratulation();
            frames(1);
            const ui::Label& cheer = *ui().congratulationText;
            // Compares the width the text would like to have with the width of its box. A wider
            // text would have to wrap or run over the edge.
            EXPECT_LE(cheer.preferredSize().x, cheer.GetComponent<ui::RectTransform>()->rect().width) << cheer.text;
        }
    }
}

// ---- the small components ----

using SmallPanels = test::SceneTest;

// Nothing tells the label about the second change. The component has to pick up 17 by itself
// within a frame.
TEST_F(SmallPanels, ACoinLabelFollowsTheCoinsFromItsFirstFrame) {
    HeroManage::resetForTests();
    HeroManage::COIN(12);
    GameObject* o = GameObject::Create("Coins");
    auto* label = o->AddComponent<ui::Label>();
    o->AddComponent<CoinUpdateValue>();
    frames(1);
    EXPECT_EQ(label->text, "12");
    HeroManage::COIN(17);
    frames(1);
    EXPECT_EQ(label->text, "17");
}

TEST_F(SmallPanels, TheStarPanelShowsTwoStarsOnTheGameClockAndItsButtonsOnlyReport) {
    open(sceneName::index);
    GameObject* root = GameObject::Create("EndGame");
    // The root stays inactive until its three stars are filled in, so the panel does not begin its
    // run with an incomplete list.
    root->SetActive(false);
    auto* panel = root->AddComponent<EndGamePanel>();
    for (int i = 0; i < 3; ++i) {
        GameObject* s = GameObject::Create("star" + std::to_string(i));
        s->SetActive(false);
        panel->star.emplace_back(s);
    }
    root->SetActive(true);
    // Places the first star at about one second: off after 59 frames, on after 61. The second is
    // still off at 61 and on at 91, so it comes within the next half second. The third must still
    // be off after 211 frames.
    frames(59);
    EXPECT_FALSE(panel->star[0]->activeSelf());
    frames(2);
    EXPECT_TRUE(panel->star[0]->activeSelf());
    EXPECT_FALSE(panel->star[1]->activeSelf());
    frames(30);
    EXPECT_TRUE(panel->star[1]->activeSelf());
    frames(120);
    EXPECT_FALSE(panel->star[2]->activeSelf());

    LogCapture log;
    // Both calls write a log line and do nothing more, so the scene must still be the map board
    // afterwards.
    panel->GoHome();
    panel->NextLevel();
    EXPECT_TRUE(log.has("load home screen"));
    EXPECT_TRUE(log.has("Go to nextLevel"));
    EXPECT_EQ(activeScene(), sceneName::index);
    panel->Replay();
    frames(1);
    EXPECT_EQ(activeScene(), sceneName::index);
    // The name of the scene is the same before and after Replay, so it cannot show a reload. The
    // object made by this test can: a freshly loaded scene does not contain it.
    EXPECT_EQ(GameObject::Find("EndGame"), nullptr);
}

} // namespace
