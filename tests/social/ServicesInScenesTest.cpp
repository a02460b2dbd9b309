// Sharing, adverts, the play-time gates and the analytics events as a player
// meets them in the real scenes: taps on the screens' buttons, the real-time
// clock running, the store surviving a restart.
#include "battle/BattleScreens.h"
#include "core/GS.h"
#include "core/Names.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/DateTime.h"
#include "platform/Engine.h"
#include "platform/ShareSheet.h"
#include "platform/Time.h"
#include "screens/SelectMapManager.h"
#include "screens/StartGame.h"
#include "screens/UIController.h"
#include "social/SharingController.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "text/LanguageName.h"
#include "text/TxtTrans.h"

#include "screens/BattleSceneTestSupport.h"
#include "battle/GamePlayController.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qm;
using test::showing;

class Services : public test::BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        sheet = std::make_shared<RecordingShareSheet>();
        ShareSheet::setService(sheet);
        // The capture succeeds without a real screen: a small file is written at the path asked
        // for, and true reports it as done.
        ScreenCapture::setWriter([](const std::string& path) {
            std::ofstream(path) << "png";
            return true;
        });
        Application::setReachabilityOverride(true);
        // The language is stored before GS is reset and loaded again, so the load finds English.
        Prefs::SetString(GS::str_language, languageName::English);
        GS::resetForTests();
        GS::ensureLoaded();
    }
    void TearDown() override {
        ShareSheet::resetService();
        ScreenCapture::setWriter({});
        Application::setReachabilityOverride(std::nullopt);
        BattleSceneTest::TearDown();
    }
    // The game closed and started again: everything in memory is gone, the store stays.
    static void restart() {
        // The running scene goes first, then the cached state, and GS is loaded last from what the
        // store still holds. The scenes are registered again because the scene manager was
        // cleared.
        Engine::reset();
        SceneManager::clear();
        scenes::registerGameScenes();
        GS::resetForTests();
        HeroManage::resetForTests();
        KvUserMap::resetForTests();
        KvUserInfo::resetForTests();
        GS::ensureLoaded();
    }
    // This reads the live controller of the open scene, so a scene with sharing must be open when
    // it is called.
    static std::string rewardLine() { return SharingController::ins->plusCoinText->text; }
    static void closeSharePopup() {
        tap(SharingController::ins->popupShareResult->transform()->Find("Plaque/Face/BtnOKShare")->gameObject());
    }
    // The win screen of a map, with its buttons ready.
    void winBattle(int world, int map) {
        openBattle(world, map);
        // The win popup is called up directly, so no battle has to be fought. The frames that
        // follow give its buttons time to become usable.
        BattleScreens::get().ShowWinPopup(3, 0, false);
        frames(135);
    }
    static GameObject* winButton(const std::string& path) {
        return findAny("PlayCanvas/SafeArea/panelWin/Plaque/Face/" + path);
    }
    int fullScreenAdverts() const {
        return static_cast<int>(std::count(ads->requests.begin(), ads->requests.end(), "show:video"));
    }
    std::optional<std::string> lastBannerRequest() const {
        // Searching from the end gives the banner's present state. Other requests, such as
        // "position" or "show:video", are passed over, and a list without a banner request gives
        // nullopt.
        for (auto it = ads->requests.rbegin(); it != ads->requests.rend(); ++it)
            if (*it == "hideBanner" || it->starts_with("banner:")) return *it;
        return std::nullopt;
    }
    // The first object of that name under `t`, at any depth.
    static GameObject* under(Transform* t, const std::string& name) {
        // A null start gives a null answer, so one search can be nested in another without a check
        // in between.
        if (!t) return nullptr;
        for (Transform* c : t->children()) {
            // A child is compared before its own children are searched, and the starting object
            // itself is never compared.
            if (c->gameObject()->name == name) return c->gameObject();
            if (GameObject* o = under(c, name)) return o;
        }
        return nullptr;
    }
    static GameObject* under(GameObject* o, const std::string& name) { return o ? under(o->transform(), name) : nullptr; }
    std::shared_ptr<RecordingShareSheet> sheet;
};

// ---- share rewards ----

TEST_F(Services, TheTitlesShareRewardIsPaidOnceAndNotAgainAfterARestart) {
    open(sceneName::start);
    const int coins = HeroManage::COIN();
    tap(find("BtnShare"));
    frames(2);
    EXPECT_EQ(rewardLine(), "+ 3" + TxtTrans::i28_coins);
    closeSharePopup();

    // After this the memory of the first share is gone, so the dashes below can come only from the
    // store.
    restart();
    open(sceneName::start);
    tap(find("BtnShare"));
    frames(2);
    EXPECT_EQ(rewardLine(), "---");
    EXPECT_EQ(HeroManage::COIN(), coins + 3);
    // The second share still reached the sheet: a reward already paid holds back the coins, not
    // the sharing.
    EXPECT_EQ(sheet->requests.size(), 2u);
}

TEST_F(Services, TheWinScreensShareRewardIsPaidOncePerMapAcrossRestarts) {
    const int coins = HeroManage::COIN();
    // The rows run in order and the coins add up. Map 4 pays 2, the same map after a restart pays
    // nothing, map 5 brings the total to 4 and map 19 to 6. Map 19 is shared after a restart, so
    // earlier flags must survive without blocking a map that was never shared.
    struct Share {
        int world, map;
        bool restartFirst;
        std::string reward;
        int coinsAfter;
        int creditedWorld, creditedMap;  // the map just won, though the win moved the progress on
    } shares[] = {
        {0, 4, false, "+ 2", coins + 2, 0, 4},
        {0, 4, true, "---", coins + 2, 0, 4},
        {0, 5, false, "+ 2", coins + 4, 0, 5},
        {0, 19, true, "+ 2", coins + 6, 0, 19},
    };
    for (const Share& s : shares) {
        SCOPED_TRACE(s.map);
        if (s.restartFirst) restart();
        winBattle(s.world, s.map);
        tap(winButton("Extras/BtnShareWin"));
        frames(2);
        // The dashes stand alone, while a paid reward is followed by the translated word for
        // coins.
        const std::string expected = s.reward == "---" ? s.reward : s.reward + TxtTrans::i28_coins;
        EXPECT_EQ(rewardLine(), expected);
        EXPECT_EQ(HeroManage::COIN(), s.coinsAfter);
        EXPECT_TRUE(GS::checkShareThisMap(s.creditedWorld, s.creditedMap));
        if (s.map == 5) {
            pressBack();  // Back closes the thanks, and the win screen stays
            EXPECT_FALSE(showing(SharingController::ins->popupShareResult));
            EXPECT_TRUE(showing(UIController::instance->panelWin));
        } else {
            closeSharePopup();
        }
    }
    // Winning map 19 moves the progress to world 1, map 0. Had the share been credited to the
    // current progress instead of the map played, this flag would be set.
    EXPECT_FALSE(GS::checkShareThisMap(1, 0)) << "the next world's first map was never shared";
}

// ---- adverts ----

TEST_F(Services, NoBannerOnTheFirstMapAndTheBannerOnEveryOtherScreenOfALaterMap) {
    openBattle(0, 0);
    frames(2);
    EXPECT_EQ(lastBannerRequest(), "hideBanner");
    struct Case {
        const char* scene;
        int world, map;
    } cases[] = {{sceneName::play, 0, 1}, {sceneName::start, 0, 1}, {sceneName::season, 0, 2},
                 {sceneName::index, 1, 0}};
    // The last row has map 0 but world 1, which shows that the first map means both numbers are
    // zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The old requests are dropped, so the banner found below was asked for by the scene
        // opened in this round.
        ads->requests.clear();
        KvUserMap::Instance().currentWorldLevel = c.world;
        KvUserMap::Instance().currentMapLevel = c.map;
        open(c.scene);
        frames(2);
        EXPECT_EQ(lastBannerRequest(), "banner:DefenseBanner");
    }
}

TEST_F(Services, FullScreenAdvertsComeWhenTheScreensOpenButNeverWithinTwoMinutesOrBeforeTwoMinutesFromStartUp) {
    KvUserMap::Instance().currentMapLevel = 3;
    std::vector<double> shownAt;
    // Opens a scene, gives it one frame and compares the advert count before and after. A new
    // advert has its real time noted, so the gaps can be checked as numbers at the end.
    auto openAndNote = [&](const char* scene) {
        const int before = fullScreenAdverts();
        open(scene);
        frames(1);
        if (fullScreenAdverts() > before) shownAt.push_back(Time::realtimeSinceStartupAsDouble());
        return fullScreenAdverts() > before;
    };
    auto wait = [](double s) { Engine::runFor(s, 0.1); };
    EXPECT_FALSE(openAndNote(sceneName::start)) << "too soon after start-up";
    EXPECT_FALSE(openAndNote(sceneName::season));
    // The advert on the index comes after about 121 seconds. The season screen follows at once and
    // is refused, as is the title some 100 seconds later; 25 more seconds make the gap about 125,
    // and the season screen gets its advert.
    wait(121);
    EXPECT_TRUE(openAndNote(sceneName::index));
    EXPECT_FALSE(openAndNote(sceneName::season)) << "right after the last one";
    wait(100);
    EXPECT_FALSE(openAndNote(sceneName::start));
    wait(25);
    EXPECT_TRUE(openAndNote(sceneName::season));
    for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - shownAt[i - 1], 120.0);
    // front() on an empty list is undefined, so the test must stop here if no advert was noted.
    ASSERT_FALSE(shownAt.empty());
    EXPECT_GE(shownAt.front(), 120.0);
}

TEST_F(Services, TheBattlesPauseAsksForATimedAdvertTwoRealSecondsLater) {
    open(sceneName::start);
    Engine::runFor(121, 0.1);  // past the first two minutes, on the title
    openBattle(1, 2);
    // The count is taken with the battle already open, so the checks below measure what the pause
    // brings.
    const int before = fullScreenAdverts();
    tap(find("BtnPlayPause"));
    Engine::runFor(1.5, Engine::kFixedStep);
    EXPECT_EQ(fullScreenAdverts(), before);
    // This makes 2.1 seconds since the pause, just past the two-second delay; at 1.5 seconds
    // nothing may have come yet.
    Engine::runFor(0.6, Engine::kFixedStep);
    EXPECT_EQ(fullScreenAdverts(), before + 1);
    // Resumed and paused again at once: inside the gap, nothing more.
    tap(find("BtnPlayPause"));
    tap(find("BtnPlayPause"));
    // The wait is longer than the delay, so it is the two-minute gap that refuses the advert and
    // not a request still on its way.
    Engine::runFor(2.5, Engine::kFixedStep);
    EXPECT_EQ(fullScreenAdverts(), before + 1);
}

// ---- play-time gates ----

TEST_F(Services, ABattleThatOutlastsThePlayPeriodIsPlayedToItsEndAndTheBreakStartsWhenItEnds) {
    // The play period is 600 and the break 1200. Moving the clock on by 900 ends the period in the
    // middle of the battle, 300 before the win.
    GS::savePlayTime(true, 600, 1200, false);
    openBattle(0, 4);
    Clock::advance(900);  // the play period ran out mid-battle
    frames(60);
    EXPECT_EQ(activeScene(), sceneName::play);
    EXPECT_FALSE(grid().isFinishedGame) << "the battle goes on";
    // Taken just before the win, so the break is shown to start with the battle's end and not when
    // the play period ran out.
    const DateTime end = Clock::now();
    grid().winLevel();
    frames(135);
    EXPECT_EQ(GS::NowToString(GS::DatetimeStartFreezeTime), GS::NowToString(end));
    EXPECT_TRUE(GS::isInFreezeTime());

    // The next map is blocked by the break's panel: the battle scene stays on its win screen.
    tap(UIController::instance->BtnNextWin.get());
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::play);
    GamePlayController* play = GamePlayController::instance;
    // The pointer is used right below, so a missing controller has to end the test here.
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(showing(play->EndPlaytimePlanel));
    EXPECT_FALSE(showing(play->SetPlaytimePlanel));
    // The win has already moved the progress from map 4 to 5, even though the break keeps the next
    // battle from opening.
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 5);

    // Back closes it over the win screen; Next opens it again.
    pressBack();
    EXPECT_FALSE(showing(play->EndPlaytimePlanel));
    EXPECT_TRUE(showing(UIController::instance->panelWin));
    tap(UIController::instance->BtnNextWin.get());
    frames(2);
    ASSERT_TRUE(showing(play->EndPlaytimePlanel));

    // Its OK leads back to the map board, not into a battle.
    tap(play->EndPlaytimePlanel->transform()->Find("Plaque/Face/BtnOK")->gameObject());
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::index);
}

TEST_F(Services, WhenTheBreakEndsUnderTheWinScreenNextAsksForANewPlayPeriodAndSetAndPlayStartsIt) {
    GS::savePlayTime(true, 600, 600, false);
    openBattle(0, 3);
    // 700 is past the play period of 600, so the win below starts the break. Another 601 then
    // outlasts the break of 600, and Next finds neither a break nor a running play period.
    Clock::advance(700);
    grid().winLevel();
    frames(135);
    ASSERT_TRUE(GS::isInFreezeTime());
    Clock::advance(601);  // the break ran out while the player read the win screen
    tap(UIController::instance->BtnNextWin.get());
    frames(2);
    GamePlayController* play = GamePlayController::instance;
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(showing(play->SetPlaytimePlanel));
    EXPECT_FALSE(showing(play->EndPlaytimePlanel));
    tap(play->SetPlaytimePlanel->transform()->Find("Plaque/Face/BtnSet")->gameObject());
    frames(3);
    EXPECT_EQ(activeScene(), sceneName::play);
    // Map 3 was won, so the battle now open is map 4, reached without passing through the map
    // board.
    EXPECT_EQ(KvUserMap::Instance().currentMapLevel, 4);
    EXPECT_TRUE(GS::isInPlayTime());
}

// ---- analytics ----

TEST_F(Services, EachScreenReportsItsEventsWithTheirParameters) {
    using Params = std::map<std::string, std::string>;
    // Returns the parameters of the first event with that name, as a map, so their order does not
    // matter. The events are not cleared between rows, so a row's event must not have been sent by
    // an earlier one.
    auto paramsOf = [this](const std::string& name) -> std::optional<Params> {
        for (const auto& e : events->events)
            if (e.name == name) return Params(e.params.begin(), e.params.end());
        return std::nullopt;
    };
    // The skill bought in a later row has to be paid for, so the player is given coins first.
    HeroManage::COIN(500);
    struct Row {
        const char* screen;
        std::function<void()> act;
        std::string event;
        Params params;
    };
    // The stamp counts from one with two digits, so world 0, map 4 reads 01_05.
    const std::string stamp = "01_05";
    // The rows are steps of one session and their order matters: the replay needs the battle of
    // the first row, the shop opens in the replayed battle, and the share needs the win screen of
    // the row before it.
    const std::vector<Row> rows = {
        {"battle start", [&] { openBattle(0, 4); }, "Start_L_" + stamp, {{"Type", "small"}}},
        {"options, replay and yes",
         [&] {
             tap(find("BtnOptions"));
             tap(findAny("PlayCanvas/SafeArea/popupOptions/Plaque/Face/BtnReplay"));
             // The confirmation is tapped when it is there; without one, the replay is expected to
             // have started already.
             if (GameObject* yes = find("BtnYes")) tap(yes);
             frames(2);
         },
         "Restart_L_" + stamp, {{"Type", "small"}, {"WavePlayed", "1"}}},
        {"skill shop from the options",
         [&] {
             tap(find("BtnOptions"));
             tap(findAny("PlayCanvas/SafeArea/popupOptions/Plaque/Face/BtnSkillShop"));
             tap(under(findAny("PlayCanvas/SafeArea/TeemoSkillTable"), "OfferStorm") ? under(under(findAny("PlayCanvas/SafeArea/TeemoSkillTable"), "OfferStorm"), "BtnBuy") : nullptr);
         },
         "BuySkillStorm", {{"Level", stamp}}},
        {"win screen", [&] { winBattle(0, 4); }, "Win_L_" + stamp, {{"Type", "small"}}},
        {"win screen share", [&] { tap(winButton("Extras/BtnShareWin")); frames(2); closeSharePopup(); },
         "Sharing_Success_Shared", {{"Level", "01_06"}, {"Platform", "Test"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        r.act();
        const std::optional<Params> got = paramsOf(r.event);
        // An empty optional must not be read, so the test stops here and names the event that did
        // not come.
        ASSERT_TRUE(got.has_value()) << r.event;
        EXPECT_EQ(*got, r.params);
    }
}

} // namespace
