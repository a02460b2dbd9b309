// Sharing a picture and its rewards, with a recording share sheet and a
// screen capture that writes a small file; and the analytics gateway's events.
#include "social/SharingController.h"

#include "battle/GridController.h"
#include "core/GSTestSupport.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ShareSheet.h"
#include "platform/ui/Label.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace qm;

// The controller is tested here on a few objects wired by hand, with recorders in place of the
// share sheet, the analytics and the message box. scene() builds the start scene's or the battle's
// version, share() presses the button and lets the capture finish, and the tests then read labels,
// popups, coins and recorded events. The share flags live in GS and the coins in HeroManage,
// outside the controller, so they last from one scene() to the next within a test.
class Sharing : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        Engine::reset();
        HeroManage::resetForTests();
        TxtTrans::SetLang("EN");
        Application::setReachabilityOverride(true);
        sheet = std::make_shared<RecordingShareSheet>();
        ShareSheet::setService(sheet);
        events = std::make_shared<RecordingAnalytics>();
        Analytics::setService(events);
        ScreenCapture::setWriter([](const std::string& path) {
            std::ofstream(path) << "png";
            return true;
        });
        // The title and message are joined with a bar, so one string shows both. The function
        // holds this fixture's pointer and is kept in a static, so TearDown has to empty it before
        // the fixture is gone.
        SharingController::showMessageBox = [this](const std::string& t, const std::string& m) { boxes.push_back(t + "|" + m); };
    }
    void TearDown() override {
        Engine::reset();
        ShareSheet::resetService();
        Analytics::resetService();
        ScreenCapture::setWriter({});
        SharingController::showMessageBox = {};
        Application::setReachabilityOverride(std::nullopt);
        HeroManage::resetForTests();
        FreshPlayer::TearDown();
    }

    // A scene with sharing: the start scene's, or the battle's when `battle`.
    SharingController* scene(bool battle) {
        Engine::reset();
        // The grid controller marks the scene as a battle. It is created before the sharing
        // object, so it is already there when that one takes its first step.
        if (battle) GameObject::Create("GridController")->AddComponent<GridController>();
        GameObject* o = GameObject::Create("Sharing");
        auto* s = o->AddComponent<SharingController>();
        // No scene file fills these fields here, so they are set by hand before the first step can
        // use them.
        s->plusCoinText = GameObject::Create("plusCoin")->AddComponent<ui::Label>();
        s->textSharing = GameObject::Create("textSharing")->AddComponent<ui::Label>();
        s->popupShareResult = GameObject::Create("popupShareResult");
        s->popupShareFail = GameObject::Create("popupShareFail");
        // Both popups start hidden, so one found active later was opened by the share.
        s->popupShareResult->SetActive(false);
        s->popupShareFail->SetActive(false);
        Engine::step(Engine::kFixedStep);
        return s;
    }
    // Presses share and lets the capture run to its end of frame.
    static void share(SharingController* s, bool isWin) {
        s->afterpressBtnShare(isWin);
        Engine::step(Engine::kFixedStep);
        Engine::step(Engine::kFixedStep);
    }

    std::shared_ptr<RecordingShareSheet> sheet;
    std::shared_ptr<RecordingAnalytics> events;
    std::vector<std::string> boxes;
};

TEST_F(Sharing, TheTitlesSharePaysThreeCoinsOnceEvenAcrossARestart) {
    const int coins = HeroManage::COIN();
    SharingController* s = scene(false);
    share(s, false);
    ASSERT_EQ(sheet->requests.size(), 1u);
    EXPECT_EQ(sheet->requests[0].subject, TxtTrans::sp01_ACoolGame);
    EXPECT_TRUE(s->popupShareResult->activeSelf());
    EXPECT_EQ(s->plusCoinText->text, "+ 3" + TxtTrans::i28_coins);
    EXPECT_EQ(HeroManage::COIN(), coins + 3);

    // The next run: everything read again from the store.
    GS::resetForTests();
    // With both caches dropped, the refusal below has to rest on what the first share saved.
    HeroManage::resetForTests();
    s = scene(false);
    share(s, false);
    EXPECT_EQ(s->plusCoinText->text, "---");
    EXPECT_EQ(HeroManage::COIN(), coins + 3);
}

TEST_F(Sharing, TheBattlesSharePaysTwoCoinsOncePerMapForTheMapPlayedEvenAfterTheWinMovedOn) {
    struct Case {
        const char* what;
        int world, map;   // the map played
        int slot;         // its slot in the 40 share flags
    };
    // The slot is world times 20 plus map: world 1, map 19 gives 1 * 20 + 19 = 39, the last of the
    // 40 flags.
    for (const Case c : {Case{"a map in the middle", 0, 4, 4}, Case{"the last map of the first world", 0, 19, 19},
                         Case{"the last map of the second world", 1, 19, 39}}) {
        SCOPED_TRACE(c.what);
        KvUserMap::Instance().currentWorldLevel = c.world;
        KvUserMap::Instance().currentMapLevel = c.map;
        // The scene must exist before the progress moves, because the reward belongs to the map
        // that was current when the battle began. For world 0, map 4 the progress stands at 5 when
        // share is pressed, yet slot 4 must be marked.
        SharingController* s = scene(true);
        // The win moved the progress on before the player pressed share.
        KvUserMap::Instance().NextLevel();
        const int coins = HeroManage::COIN();
        share(s, true);
        EXPECT_EQ(s->textSharing->text, TxtTrans::sp04_ThankShareScene);
        EXPECT_EQ(HeroManage::COIN(), coins + 2);
        EXPECT_EQ(GS::shareMapList[static_cast<size_t>(c.slot)], '1');
        // A second press in the same scene finds the flag set and leaves the coins alone.
        share(s, true);
        EXPECT_EQ(s->plusCoinText->text, "---");
        EXPECT_EQ(HeroManage::COIN(), coins + 2);
    }
}

TEST_F(Sharing, TappingTheDashesExplainsAndTappingAgainPutsThemBack) {
    SharingController* s = scene(false);
    // The first share takes the reward, so the second one puts the dashes there that this test
    // needs.
    share(s, false);
    share(s, false);
    ASSERT_EQ(s->plusCoinText->text, "---");
    s->pressPlusCoin();
    EXPECT_EQ(s->plusCoinText->text, TxtTrans::sp05_YouSharedThisContentBefore);
    s->pressPlusCoin();
    EXPECT_EQ(s->plusCoinText->text, "---");
    // With an amount in the label a tap must change nothing; the explanation belongs to the
    // dashes.
    s->plusCoinText->text = "+ 3 coins";
    s->pressPlusCoin();
    EXPECT_EQ(s->plusCoinText->text, "+ 3 coins");
}

TEST_F(Sharing, WithoutAConnectionOnlyTheErrorBoxShows) {
    Application::setReachabilityOverride(false);
    SharingController* s = scene(false);
    share(s, false);
    // The connection is checked before anything else happens: no sheet opens, no event is sent,
    // and the one message carries the reason.
    EXPECT_TRUE(sheet->requests.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], TxtTrans::r07_Error + "|" + TxtTrans::sp06_SharingInternetProblem);
    EXPECT_TRUE(events->events.empty());
}

TEST_F(Sharing, EachResultReportsItsEventAndOnlyACancelledShareShowsTheFailure) {
    struct Case {
        ShareResult result;
        const char* event;
        bool paid;
    };
    // An undetermined result is paid like a successful one and differs in its event name alone; of
    // the three, NotShared is the one that opens the failure popup and pays nothing.
    for (const Case c : {Case{ShareResult::Shared, "Sharing_Success_Shared", true},
                         Case{ShareResult::Undetermined, "Sharing_Success_Unknown", true},
                         Case{ShareResult::NotShared, "Sharing_Fail", false}}) {
        SCOPED_TRACE(c.event);
        // Clearing the flag makes the title's reward payable again. Otherwise the second row would
        // find it spent by the first and its coins would not rise.
        GS::shareMenu = 0;
        events->events.clear();
        sheet->answer = {c.result, "Mail", ""};
        const int coins = HeroManage::COIN();
        SharingController* s = scene(false);
        share(s, false);
        ASSERT_EQ(events->events.size(), 1u);
        EXPECT_EQ(events->events[0].name, c.event);
        // The progress is still at world 0, map 0, which is reported as 01_01, and the platform is
        // the name the sheet answered with.
        EXPECT_EQ(events->events[0].params, (AnalyticsParams{{"Level", "01_01"}, {"Platform", "Mail"}}));
        EXPECT_EQ(s->popupShareFail->activeSelf(), !c.paid);
        EXPECT_EQ(HeroManage::COIN(), coins + (c.paid ? 3 : 0));
    }
}

TEST_F(Sharing, NoScreenToCaptureCountsAsAShareThatDidNotHappen) {
    // Without a writer there is no picture, so the sheet is never asked and the player sees the
    // failure popup.
    ScreenCapture::setWriter({});
    SharingController* s = scene(false);
    share(s, false);
    EXPECT_TRUE(sheet->requests.empty());
    EXPECT_TRUE(s->popupShareFail->activeSelf());
}

TEST_F(Sharing, TheDesktopSheetSavesADatedPictureWithoutOverwritingAndSaysWhere) {
    const std::string pictures = ::testing::TempDir() + "qm-pictures";
    // Pictures left by an earlier run are removed, so the names chosen below do not depend on
    // them.
    std::filesystem::remove_all(pictures);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    const std::string source = ::testing::TempDir() + "qm-shot.png";
    std::ofstream(source) << "png";
    DesktopShareSheet desktop;
    std::vector<ShareOutcome> answers;
    // The same picture is shared twice in a row, which makes both copies want the same dated name.
    // The folder variable stays set until both calls are done.
    for (int i = 0; i < 2; ++i) desktop.share({source, "s", "t"}, [&](const ShareOutcome& o) { answers.push_back(o); });
    ::unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(answers.size(), 2u);
    for (const ShareOutcome& o : answers) {
        EXPECT_EQ(o.result, ShareResult::Shared);
        EXPECT_TRUE(std::filesystem::exists(o.savedPath)) << o.savedPath;
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the folder and the dated name. What follows is left open, because the second copy
        // needs a different ending.
        EXPECT_EQ(o.savedPath.rfind(pictures + "/Quillmere-2024-03-01_09-05-07", 0), 0u) << o.savedPath;
    }
    // Different paths, both found to exist above, mean the second picture did not replace the
    // first.
    EXPECT_NE(answers[0].savedPath, answers[1].savedPath);
    std::filesystem::remove_all(pictures);
}

TEST_F(Sharing, OpeningTheFolderHandsOnlyAnExistingFolderToTheDesktop) {
    std::vector<std::string> opened;
    // The opener notes the folder instead of starting a program, and its true stands for a
    // successful launch.
    Application::setOpenerForTests([&](const std::string& t) {
        opened.push_back(t);
        return true;
    });
    const std::string dir = ::testing::TempDir();
    // TempDir ends with a slash, and the last character is cut off to pass the folder in its plain
    // form.
    EXPECT_TRUE(Application::OpenFolder(dir.substr(0, dir.size() - 1)));
    // An empty name, a relative path, a name that looks like a command option and a missing folder
    // must all be refused before the opener is reached; the count of one below confirms it.
    for (const char* bad : {"", "relative/dir", "-rf", "/no/such/folder/here"}) EXPECT_FALSE(Application::OpenFolder(bad)) << bad;
    // The opener refers to a local list, so it is taken out before that list goes away.
    Application::setOpenerForTests({});
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Sharing, EveryAnalyticsFormSendsItsNameAndParameters) {
    // World 1, map 2 counts from one in the events, so the level reads 02_03 below.
    KvUserMap::Instance().currentWorldLevel = 1;
    KvUserMap::Instance().currentMapLevel = 2;
    SharingController::setAnalystNormal("Ignore set Playtime and play", false);
    // The flag decides whether the level is added to the name: "Note" becomes "Note_L_02_03",
    // while the call above keeps its name unchanged.
    SharingController::setAnalystNormal("Note", true);
    SharingController::setAnalystBuyingItem("BuyDefender_Anni");
    // A wave of -1 means there is none to report, so WavePlayed is left out; the 4 in the next
    // call is sent as text.
    SharingController::setAnalystTypeUser("Win", true, "small", -1);
    SharingController::setAnalystTypeUser("Fail", true, "BIG", 4);
    SharingController::setAnalyst1Parameter("CountFPS_10s", "FPS", "55to60");
    SharingController::setAnalyst2Parameter("Set Playtime", "Playtime", "30", "Freeze time", "60");
    const std::vector<RecordingAnalytics::Event> expected = {
        {"Ignore set Playtime and play", {}},
        {"Note_L_02_03", {}},
        {"BuyDefender_Anni", {{"Level", "02_03"}}},
        {"Win_L_02_03", {{"Type", "small"}}},
        {"Fail_L_02_03", {{"Type", "BIG"}, {"WavePlayed", "4"}}},
        {"CountFPS_10s", {{"FPS", "55to60"}}},
        {"Set Playtime", {{"Playtime", "30"}, {"Freeze time", "60"}}},
    };
    // Equal lengths are settled first, so the loop can index both lists, and the events must match
    // in the order they were sent.
    ASSERT_EQ(events->events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events->events[i].name, expected[i].name);
        EXPECT_EQ(events->events[i].params, expected[i].params);
    }
}

TEST_F(Sharing, ADevelopersRunOnlyLogsTheEvents) {
    ::setenv("QUILLMERE_ANALYTICS", "log", 1);
    LogCapture log;
    // The recording service is still installed at this point, so the empty event list below shows
    // that the variable takes these calls away from it and turns them into log lines.
    SharingController::setAnalystTypeUser("Fail", true, "BIG", 3);
    SharingController::setAnalyst2Parameter("Set Playtime", "Playtime", "30", "Freeze time", "60");
    ::unsetenv("QUILLMERE_ANALYTICS");
    EXPECT_TRUE(events->events.empty());
    EXPECT_TRUE(log.has("setAnalystTypeUser: Fail_L_01_01; typeUser: BIG; numWaveFail: 3"));
    EXPECT_TRUE(log.has("setAnalystParameter: Set Playtime; {Playtime:30}, {Freeze time:60}"));
}

} // namespace
