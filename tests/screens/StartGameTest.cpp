// The start scene's controller, driven through the real start scene: the
// screen set-up, the Back key with the exit popup, and the Play button's
// play-time check.
#include "screens/StartGame.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Camera.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Label.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"

#include <functional>
#include <string>

namespace {

using namespace qm;
using StartScreen = test::SceneTest;

// A player who chose a language on an earlier start, so the title screen
// does not open on the language choice.
void aReturningPlayer() {
    // The language is stored before the reset, so that ensureLoaded then reads it back as a new
    // start would.
    Prefs::SetString(GS::str_language, languageName::English);
    GS::resetForTests();
    GS::ensureLoaded();
}

TEST_F(StartScreen, TheCameraWidensOnNarrowScreensAndNarrowsOnWideOnes) {
    struct Case {
        const char* screen;
        int width, height;
        float fieldOfView;
    };
    // The expected values follow 70 - 26.4 * (width / height - 4/3), held between 45 and 75. For
    // 18:9 that is 70 - 26.4 * 0.6667 = 52.4. For 21:9 it gives 43.6, raised to 45, and for the
    // portrait screen about 90, lowered to 75.
    const Case cases[] = {
        {"16:9", 1920, 1080, 58.2667f},  {"4:3", 1024, 768, 70.0f},  {"18:9", 2160, 1080, 52.4f},
        {"13:6", 2340, 1080, 48.0f},     {"21:9 clamps at 45", 2520, 1080, 45.0f},
        {"portrait clamps at 75", 1080, 1920, 75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case starts from a reset engine, and the size is set before the scene opens because
        // the field of view is checked with no frame in between.
        Engine::reset();
        Application::setScreenSize(c.width, c.height);
        open(sceneName::start);
        ASSERT_NE(StartGame::instance, nullptr);
        ASSERT_EQ(StartGame::instance->camMain.get(), Camera::main());
        EXPECT_NEAR(Camera::main()->fieldOfView, c.fieldOfView, 0.01f);
    }
}

TEST_F(StartScreen, OpeningSetsTheGameUp) {
    GS::ensureLoaded();
    // Double speed and an unset start flag are arranged first, so the checks below can only pass
    // if opening the scene changes both.
    GS::setTimeScale(GS::TimeStatusValue::PLAYX2);
    ASSERT_FALSE(GS::isStartFromStartScene);

    open(sceneName::start);

    EXPECT_TRUE(GS::isStartFromStartScene);
    EXPECT_EQ(GS::timeStatus, GS::TimeStatusValue::PLAYX1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Application::sleepTimeout(), Application::kNeverSleep);
    ASSERT_NE(StartGame::instance->versionTxt, nullptr);
    EXPECT_EQ(StartGame::instance->versionTxt->text, "Version " + Application::version());
}

TEST_F(StartScreen, BackKeyOpensTheExitPopupAndCancelClosesIt) {
    aReturningPlayer();
    open(sceneName::start);
    // This raw pointer is good only while the scene stays loaded; the test never reopens it.
    GameObject* popup = StartGame::instance->exitPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());

    pressBack();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(activeScene(), sceneName::start);
    EXPECT_FALSE(Application::quitRequested());

    // Counted after the Back key and just before the tap, so the one extra voice can only come
    // from Cancel.
    const int music = Audio::mixer().voiceCount();  // the menu theme
    tap(find("BtnCancel"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Audio::mixer().voiceCount(), music + 1);  // the button's click
}

TEST_F(StartScreen, ExitAsksTheApplicationToQuit) {
    aReturningPlayer();
    open(sceneName::start);
    // BtnExit belongs to the popup, so the Back key has to open that first.
    pressBack();
    tap(find("BtnExit"));
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(StartScreen, TheOpenPopupTakesTheTapsMeantForTheScreenBehind) {
    aReturningPlayer();
    GS::savePlayTime(false, 0, 0, true);  // Play would go straight on
    open(sceneName::start);
    // The position is taken before the popup covers the button. Tapping that point, rather than
    // the button object, leaves it to the screen to decide which of the two receives the tap.
    const Vector2 play = find("BtnPlay")->GetComponent<ui::RectTransform>()->screenRect().center();
    pressBack();

    tapAt(play);
    // Gives a tap that slipped through time to change the scene before the check.
    frames(2);
    EXPECT_EQ(activeScene(), sceneName::start);
    EXPECT_TRUE(StartGame::instance->exitPopup->activeSelf());
}

// Play leads on to the world selection unless the play-time limit wants
// the player to choose a limit first.
TEST_F(StartScreen, PlayGoesOnOrAsksForAPlayTimeFirst) {
    struct Case {
        const char* state;
        // Kept as a function because it must run inside the loop, after the engine reset and the
        // clock setting; run earlier, its saved times would be lost or count from another moment.
        std::function<void()> arrange;
        bool goesOn;
    };
    const Case cases[] = {
        {"no limit, don't ask again", [] { GS::savePlayTime(false, 0, 0, true); }, true},
        {"no limit, never asked", [] { GS::savePlayTime(false, 0, 0, false); }, false},
        {"inside the play period", [] { GS::savePlayTime(true, 3600, 1200, false); }, true},
        {"inside the freeze period",
         [] {
             GS::savePlayTime(true, 3600, 1200, false);
             // The play period lasts 3600 seconds and the freeze 1200 after it, so 3660 seconds is
             // one minute into the freeze.
             Clock::advance(3600 + 60);
         },
         true},
        {"both periods over",
         [] {
             GS::savePlayTime(true, 3600, 1200, false);
             // Both periods end at 4800 seconds; 4860 is one minute past that, when the player has
             // to choose again.
             Clock::advance(3600 + 1200 + 60);
         },
         false},
    };
    // Every state runs twice, with and without a settings panel, as a missing panel must not keep
    // the player from the world selection.
    for (bool screenHasPanel : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.state) + (screenHasPanel ? ", with the settings panel" : ", without it"));
            Engine::reset();
            aReturningPlayer();
            // Fixed before arrange runs, because the saved periods and Clock::advance both count
            // from this time.
            Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 9, 5, 7));
            c.arrange();
            open(sceneName::start);
            GameObject* panel = nullptr;
            if (screenHasPanel) {
                // A bare object is enough, since only its active state is checked. It starts
                // inactive, so finding it active later proves that Play opened it.
                panel = GameObject::Create("SetPlaytimePlanel");
                panel->SetActive(false);
            }
            // Assigned after the scene has opened, replacing the scene's own panel; in the second
            // round it becomes null.
            StartGame::instance->SetPlaytimePlanel = panel;
            LogCapture log;

            tap(find("BtnPlay"));

            const bool asks = !c.goesOn;
            const bool panelShown = asks && screenHasPanel;
            // Play stays on the title only when it has to ask and has a panel to ask with. With
            // both periods over and no panel, it goes on to the season scene and logs the reason.
            EXPECT_EQ(activeScene(), panelShown ? sceneName::start : sceneName::season);
            if (panelShown) {
                EXPECT_TRUE(panel->activeSelf());
            }
            // Compared with a condition rather than just expected, so the message must also be
            // absent in the other cases.
            EXPECT_EQ(log.has("StartGame: no play-time settings on this screen; on to the world selection"),
                      asks && !screenHasPanel);
        }
}

TEST_F(StartScreen, TextsAreInThePlayersLanguageAndFont) {
    GS::ensureLoaded();
    GS::saveLanguage(languageName::Japanese);
    open(sceneName::start);
    // Opens the exit popup, whose labels are read below; the lambda does not check for a label
    // that is not found.
    pressBack();

    const auto label = [](const char* name) { return GameObject::Find(name)->GetComponent<ui::Label>(); };
    EXPECT_EQ(label("btnPlay")->text, "<b>" + TxtTrans::b01_Play + "</b>");
    EXPECT_EQ(label("ExitTitle")->text, "<b>" + TxtTrans::p03_exitTitle + "</b>");
    EXPECT_EQ(label("ExitContent")->text, TxtTrans::p04_exitAsk);
    EXPECT_EQ(label("ExitBtnExit")->text, "<b>" + TxtTrans::p05_exitBtn + "</b>");
    EXPECT_EQ(label("ExitCanceltBtn")->text, "<b>" + TxtTrans::b06_Cancel + "</b>");
    EXPECT_EQ(label("textVersion")->text, TxtTrans::b05_Version + " " + Application::version());
    for (const char* name : {"btnPlay", "ExitTitle", "ExitContent", "textVersion"}) {
        SCOPED_TRACE(name);
        // Font and line spacing are set per language: Japanese uses its own font and 1.2.
        EXPECT_EQ(label(name)->font, TxtTrans::fontJapanese);
        EXPECT_EQ(label(name)->lineSpacing, 1.2f);
    }
    // The Japanese title art shows instead of the English one.
    EXPECT_NE(find("TitleJapan"), nullptr);
    EXPECT_EQ(find("TitleEng"), nullptr);
}

} // namespace
