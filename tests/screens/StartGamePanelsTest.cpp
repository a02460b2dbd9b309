// The title screen's panels, played through its buttons: the first start's
// language choice, the share hint, the sound pair, rating with its
// internet check and thank-you panel, the publisher's link, the features
// still to come, and the Back key closing what is open.
#include "screens/StartGame.h"

#include "core/GS.h"
#include "core/Links.h"
#include "core/Names.h"
#include "core/PublisherLink.h"
#include "platform/Audio.h"
#include "platform/DateTime.h"
#include "platform/ui/Dropdown.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ShareSheet.h"
#include "platform/ui/Label.h"
#include "screens/PopupAlert.h"
#include "screens/SetPlayingTime.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/BtnLanguage.h"
#include "text/TxtTrans.h"

#include "scenes/SceneTestSupport.h"
#include "UniqueName.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

using namespace qm;
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// In the browser the game opens an address through the page's window.open;
// under node there is no page, so a stand-in window writes down each
// address it is asked to open.
class FakeBrowser {
public:
    FakeBrowser() {
        EM_ASM({
            globalThis.qmOpened = [];
            globalThis.window = {open : function(url) { globalThis.qmOpened.push(url); }};
        });
    }
    ~FakeBrowser() {
        EM_ASM({
            delete globalThis.window;
            delete globalThis.qmOpened;
        });
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;
    // The addresses opened (the page opens them at once).
    std::vector<std::string> opened(size_t = 1) const {
        std::vector<std::string> lines;
        const int count = EM_ASM_INT({ return globalThis.qmOpened.length; });
        for (int i = 0; i < count; ++i) {
            const int bytes = EM_ASM_INT({ return lengthBytesUTF8(globalThis.qmOpened[$0]) + 1; }, i);
            std::string url(static_cast<size_t>(bytes), '\0');
            EM_ASM({ stringToUTF8(globalThis.qmOpened[$0], $1, $2); }, i, url.data(), bytes);
            url.resize(static_cast<size_t>(bytes - 1));
            lines.push_back(url);
        }
        return lines;
    }
};
#else
// The system browser stood in for by a script first on PATH: it writes
// down each address it is asked to open, so a test sees what the game
// opened without starting a real browser.
class FakeBrowser {
public:
    FakeBrowser() {
        dir_ = fs::temp_directory_path() / ("qm-browser-" + qmtest::uniqueSuffix());
        fs::create_directories(dir_);
        log_ = dir_ / "opened.txt";
        fs::remove(log_);
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << log_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH", (dir_.string() + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~FakeBrowser() {
        if (oldPath_) ::setenv("PATH", oldPath_->c_str(), 1);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The addresses opened, once `count` have arrived or a second has passed.
    std::vector<std::string> opened(size_t count = 1) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 100; ++i) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

private:
    fs::path dir_, log_;
    std::optional<std::string> oldPath_;
};
#endif

class StartPanels : public test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        freshRecords();
    }
    // The player's records load again from the fresh store.
    static void freshRecords() {
        KvUserInfo::resetForTests();
        HeroManage::resetForTests();
    }
    void TearDown() override {
        Application::setReachabilityOverride(std::nullopt);
        SceneTest::TearDown();
    }
    // A player who chose a language on an earlier start.
    static void aReturningPlayer() {
        Prefs::SetString(GS::str_language, languageName::English);
        GS::resetForTests();
        GS::ensureLoaded();
    }
    static StartGame& game() { return *StartGame::instance.get(); }
    static bool shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }
    // Whether the language popup marks this language as the chosen one.
    static bool marked(const char* code) {
        const std::string name = std::string("BtnLang") + code;
        const auto* b = GameObject::Find(name)->GetComponent<BtnLanguage>();
        return b->isSelected() && b->checkMark->activeSelf();
    }
    static std::string labelText(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<ui::Label>()->text : "(not shown)";
    }
};

TEST_F(StartPanels, TheFirstStartOpensOnTheLanguageChoiceOnceAFrameLater) {
    // No language stored: the game loads in English and remembers it.
    open(sceneName::start);
    EXPECT_FALSE(shown(game().popupSetlang)) << "not before the screen has shown";
    EXPECT_EQ(Prefs::GetString(GS::str_language), "EN");
    frames(1);
    ASSERT_TRUE(shown(game().popupSetlang));
    EXPECT_FALSE(TxtTrans::isSetLanguageFirstTime);
    // English is marked as the choice.
    EXPECT_TRUE(marked("EN"));
    EXPECT_FALSE(marked("VN"));

    tap(find("BtnCloseLanguage"));
    EXPECT_FALSE(shown(game().popupSetlang));

    // Back on the title screen later in the run, and on a later start: no popup.
    for (const char* when : {"same run", "next start"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "next start") GS::resetForTests();
        SceneManager::LoadScene(sceneName::start);
        frames(4);
        EXPECT_FALSE(shown(game().popupSetlang));
    }
}

TEST_F(StartPanels, ChoosingALanguageSwitchesTheTitleScreenAtOnceAndIsRemembered) {
    aReturningPlayer();
    open(sceneName::start);
    tap(find("BtnLanguage"));
    ASSERT_TRUE(shown(game().popupSetlang));

    struct Case {
        const char* button;
        const char* code;
        const char* play;
        bool japaneseArt;
        float lineSpacing;
    };
    for (const Case& c : {Case{"BtnLangJP", "JP", "プレイ", true, 1.2f}, Case{"BtnLangVN", "VN", "Chơi", false, 1.0f},
                          Case{"BtnLangEN", "EN", "Play", false, 1.0f}}) {
        SCOPED_TRACE(c.code);
        LogCapture log;
        tap(find(c.button));
        EXPECT_EQ(GS::language, c.code);
        EXPECT_EQ(Prefs::GetString(GS::str_language), c.code);
        EXPECT_TRUE(log.has(std::string("Set Btn Sel ") + c.code));
        // Already on screen, without reopening anything.
        EXPECT_EQ(labelText("btnPlay"), std::string("<b>") + c.play + "</b>");
        EXPECT_EQ(labelText("btnShare"), "<b>" + TxtTrans::b02_Share + "</b>");
        EXPECT_EQ(labelText("setLangTitle"), "<b>" + TxtTrans::p01_langTitle + "</b>");
        EXPECT_EQ(labelText("textVersion"), TxtTrans::b05_Version + " " + Application::version());
        EXPECT_EQ(find("TitleJapan") != nullptr, c.japaneseArt);
        EXPECT_EQ(find("TitleEng") != nullptr, !c.japaneseArt);
        EXPECT_EQ(GameObject::Find("btnPlay")->GetComponent<ui::Label>()->font, TxtTrans::font);
        EXPECT_FLOAT_EQ(TxtTrans::lineSpacing, c.lineSpacing);
        // Hidden panels switch too, ready for when they show.
        const ui::Label* coin = nullptr;
        for (ui::Label* l : game().panelThankRate->GetComponentsInChildren<ui::Label>(true))
            if (l->gameObject()->name == "txtThankCoin") coin = l;
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->text, "+5" + TxtTrans::i28_coins);
        EXPECT_FLOAT_EQ(coin->lineSpacing, 1.0f);
        const ui::Label* playTime = nullptr;
        for (ui::Label* l : game().SetPlaytimePlanel->GetComponentsInChildren<ui::Label>(true))
            if (l->gameObject()->name == "t05_ThisFunction") playTime = l;
        ASSERT_NE(playTime, nullptr);
        EXPECT_EQ(playTime->text, TxtTrans::t05_ThisFunction);
        EXPECT_EQ(playTime->font, TxtTrans::font);
        // Each language's name keeps its own font.
        EXPECT_EQ(GameObject::Find("langVN")->GetComponent<ui::Label>()->font, TxtTrans::fontLatin);
        EXPECT_EQ(GameObject::Find("langJP")->GetComponent<ui::Label>()->font, TxtTrans::fontJapanese);
        // Only the chosen language carries the mark.
        for (const char* code : {"EN", "VN", "JP"}) EXPECT_EQ(marked(code), std::string(code) == c.code) << code;
    }
}

TEST_F(StartPanels, AStoredLanguageWithoutTextsShowsEnglishAndMarksNoButton) {
    Prefs::SetString(GS::str_language, languageName::Chinese);
    GS::resetForTests();
    GS::ensureLoaded();
    open(sceneName::start);
    tap(find("BtnLanguage"));

    EXPECT_EQ(GS::language, "CN");
    EXPECT_EQ(labelText("btnPlay"), "<b>Play</b>");
    EXPECT_NE(find("TitleEng"), nullptr);
    for (const char* code : {"EN", "VN", "JP"}) EXPECT_FALSE(marked(code)) << code;
}

// The share hint counts the openings of the title screen in one run, from
// the stored state: it shows from the second opening until dismissed.
TEST_F(StartPanels, TheShareHintShowsFromTheSecondOpeningOfARunUntilDismissed) {
    struct Case {
        int stored;
        std::vector<bool> shownAtOpenings;
    };
    const Case cases[] = {
        {0, {false, true, true}},
        {1, {true, true}},
        {3, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Prefs::SetInt(GS::str_shareGuideMenu, c.stored);
        aReturningPlayer();
        for (size_t i = 0; i < c.shownAtOpenings.size(); ++i) {
            SCOPED_TRACE("opening " + std::to_string(i + 1));
            LogCapture log;
            open(sceneName::start);
            EXPECT_EQ(shown(game().panelGuideShareMenu), c.shownAtOpenings[i]);
            EXPECT_TRUE(log.has("checkGuideShareMenu, shareGuideMenu=" + std::to_string(GS::shareGuideMenu)));
        }
        // Counting is not stored: a new run starts again from the stored value.
        EXPECT_EQ(Prefs::GetInt(GS::str_shareGuideMenu), c.stored);
    }
}

TEST_F(StartPanels, DismissingTheShareHintStoresItAndItNeverShowsAgain) {
    aReturningPlayer();
    open(sceneName::start);
    open(sceneName::start);
    ASSERT_TRUE(shown(game().panelGuideShareMenu));
    EXPECT_EQ(labelText("w07_ShareToGet3Coins"), TxtTrans::w07_ShareToGet3Coins);
    const int music = Audio::mixer().voiceCount();  // the menu theme

    tap(find("BtnOKGuideShare"));
    EXPECT_FALSE(shown(game().panelGuideShareMenu));
    EXPECT_EQ(Prefs::GetInt(GS::str_shareGuideMenu), 3);
    EXPECT_EQ(Audio::mixer().voiceCount(), music + 1) << "the button's click";

    open(sceneName::start);
    EXPECT_FALSE(shown(game().panelGuideShareMenu));
    GS::resetForTests();  // the next start
    open(sceneName::start);
    EXPECT_FALSE(shown(game().panelGuideShareMenu));
}

TEST_F(StartPanels, TheSoundPairSwitchesTheSoundAndOnlyTheWayBackClicks) {
    aReturningPlayer();
    open(sceneName::start);
    ASSERT_TRUE(shown(game().btnSoundOn));
    ASSERT_FALSE(shown(game().btnSoundOff));
    EXPECT_EQ(labelText("btnSoundOn"), "<b>" + TxtTrans::o03_SoundOn + "</b>");
    const int music = Audio::mixer().voiceCount();  // the menu theme, paused while the sound is off

    tap(find("BtnSoundOn"));
    EXPECT_FALSE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt(GS::str_isSoundOn), 0);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    EXPECT_FALSE(shown(game().btnSoundOn));
    EXPECT_TRUE(shown(game().btnSoundOff));
    EXPECT_EQ(Audio::mixer().voiceCount(), music) << "switching the sound off makes no click";

    // The switch outlives the scene.
    open(sceneName::start);
    EXPECT_FALSE(shown(game().btnSoundOn));
    EXPECT_TRUE(shown(game().btnSoundOff));

    tap(find("BtnSoundOff"));
    EXPECT_TRUE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt(GS::str_isSoundOn), 1);
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
    EXPECT_TRUE(shown(game().btnSoundOn));
    EXPECT_FALSE(shown(game().btnSoundOff));
    EXPECT_EQ(Audio::mixer().voiceCount(), 2) << "switching it on plays the menu theme and clicks";
}

TEST_F(StartPanels, RatingOpensTheStorePageAndThanksTheFirstRatingOnceTheTutorialHasBegun) {
    struct Case {
        const char* state;
        int guideStep;
        bool ratedBefore;
        bool thanked;
    };
    const Case cases[] = {
        {"tutorial begun, not rated", 5, false, true},
        {"tutorial finished, not rated", GS::EndGuideStep, false, true},
        {"tutorial not begun", 0, false, false},
        {"rated before", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Engine::reset();
        Prefs::openInMemory();
        freshRecords();
        aReturningPlayer();
        Application::setReachabilityOverride(true);
        GS::guideStep = c.guideStep;
        KvUserInfo::IsRatedGame(c.ratedBefore);
        const int coins = HeroManage::COIN();
        FakeBrowser browser;
        open(sceneName::start);

        tap(find("BtnRate"));
        EXPECT_EQ(browser.opened(), std::vector<std::string>{Links::storePage()});
        EXPECT_EQ(KvUserInfo::IsRatedGame(), c.ratedBefore || c.thanked);
        EXPECT_EQ(HeroManage::COIN(), coins + (c.thanked ? 5 : 0));
        EXPECT_EQ(PopupAlert::openCount(), 0);
        EXPECT_FALSE(shown(game().panelThankRate)) << "the thanks wait half a second";
        frames(32);
        EXPECT_EQ(shown(game().panelThankRate), c.thanked);
        if (c.thanked) {
            EXPECT_EQ(labelText("txtThankRating"), TxtTrans::r05_ThankYouForYourRating);
            EXPECT_EQ(labelText("txtThankCoin"), "+5" + TxtTrans::i28_coins);
            tap(find("BtnDoneThankRate"));
            EXPECT_FALSE(shown(game().panelThankRate));
        }
    }
}

TEST_F(StartPanels, RatingWithoutInternetExplainsItAndChangesNothing) {
    aReturningPlayer();
    Application::setReachabilityOverride(false);
    GS::guideStep = 5;
    const int coins = HeroManage::COIN();
    FakeBrowser browser;
    open(sceneName::start);
    LogCapture log;

    tap(find("BtnRate"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "No Internet access!!!"));
    ASSERT_EQ(PopupAlert::openCount(), 1);
    EXPECT_EQ(labelText("lb_title"), TxtTrans::r07_Error);
    EXPECT_EQ(labelText("lb_content"), TxtTrans::r06_RatingInternetProblem);
    frames(40);
    EXPECT_FALSE(shown(game().panelThankRate));
    EXPECT_FALSE(KvUserInfo::IsRatedGame());
    EXPECT_EQ(HeroManage::COIN(), coins);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(browser.opened(0).empty());
}

TEST_F(StartPanels, ThePublisherButtonOpensThePublishersPage) {
    aReturningPlayer();
    FakeBrowser browser;
    open(sceneName::start);
    EXPECT_EQ(labelText("btnPublisher"), TxtTrans::st05_MoreGames);
    const int music = Audio::mixer().voiceCount();  // the menu theme
    tap(find("BtnPublisher"));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{PublisherLink::page()});
    EXPECT_EQ(Audio::mixer().voiceCount(), music + 1) << "the button's click";
}

// The play-time button opens the settings only to set a limit; the menu
// then counts the play period down in the button's place, then the freeze,
// and gives the button back when both are over.
TEST_F(StartPanels, SettingAPlayTimeCountsItDownOnTheMenu) {
    aReturningPlayer();
    Clock::setFixed(*DateTime::fromParts(2024, 3, 1, 9, 0, 0));
    open(sceneName::start);
    ASSERT_TRUE(shown(game().btnSetTimeMenu));
    ASSERT_FALSE(shown(game().ObjTimeTextMenu));

    tap(find("BtnPlaytime"));
    ASSERT_TRUE(shown(game().SetPlaytimePlanel));
    auto* settings = game().SetPlaytimePlanel->GetComponent<SetPlayingTime>();
    EXPECT_FALSE(settings->isSetAndPlay);
    EXPECT_EQ(settings->textBtnSet->text, TxtTrans::t19_Set);
    settings->dropdownPlayTimeHour->setValue(1);
    settings->dropdownFreezeTimeMin->setValue(2);  // 20 minutes
    tap(find("BtnSet"));
    EXPECT_FALSE(shown(game().SetPlaytimePlanel));
    EXPECT_EQ(activeScene(), sceneName::start) << "set only: the player stays on the title";

    struct Moment {
        const char* when;
        double after;
        bool counting;
        std::string caption;
        const char* left;
        const char* logged;
    };
    const Moment moments[] = {
        {"just set", 1, true, TxtTrans::t06_PlaytimeDot, "00:59:59", nullptr},
        {"play period over", 3600 + 5, true, TxtTrans::t10_freezeTime, "00:19:55", "Switch to Freeze Time"},
        {"freeze over", 3600 + 1200 + 5, false, "", "", "End of Freeze Time"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.when);
        Clock::setFixed(DateTime::fromParts(2024, 3, 1, 9, 0, 0)->addSeconds(m.after));
        LogCapture log;
        frames(2);  // the first frame notices the end, the next shows the new count
        EXPECT_EQ(shown(game().ObjTimeTextMenu), m.counting);
        EXPECT_EQ(shown(game().btnSetTimeMenu), !m.counting);
        if (m.counting) {
            EXPECT_EQ(labelText("TextPlayFreezeTime"), m.caption);
            EXPECT_EQ(labelText("textCountDown"), m.left);
        }
        if (m.logged) {
            EXPECT_TRUE(log.has(m.logged));
        }
    }
}

TEST_F(StartPanels, ATitleScreenWithoutPlayTimeSettingsSaysTheyAreNotAvailable) {
    aReturningPlayer();
    GS::saveLanguage(languageName::Vietnamese);
    open(sceneName::start);
    game().SetPlaytimePlanel = nullptr;

    tap(find("BtnPlaytime"));
    ASSERT_EQ(PopupAlert::openCount(), 1);
    EXPECT_EQ(labelText("lb_title"), TxtTrans::n01_ComingSoon);
    EXPECT_EQ(labelText("lb_content"), TxtTrans::n02_NotAvailableYet);
    tap(find("BtnOK"));
    EXPECT_EQ(PopupAlert::openCount(), 0);
}

// Sharing the title screen: the first share pays 3 coins and ends the share
// hint; a later one thanks without paying; a cancelled one says why it paid
// nothing; without internet nothing is shared.
TEST_F(StartPanels, SharingTheTitleScreenPaysItsCoinsOnce) {
    auto sheet = std::make_shared<RecordingShareSheet>();
    ShareSheet::setService(sheet);
    ScreenCapture::setWriter([](const std::string& path) {
        std::ofstream(path) << "png";
        return true;
    });
    Application::setReachabilityOverride(true);
    aReturningPlayer();
    open(sceneName::start);
    open(sceneName::start);  // the second opening shows the share hint
    ASSERT_TRUE(shown(game().panelGuideShareMenu));
    const int coins = HeroManage::COIN();

    struct Step {
        const char* what;
        ShareResult answer;
        bool thanked;
        std::string reward;
        int coinsAfter;
    };
    const Step steps[] = {
        {"first share", ShareResult::Shared, true, "+ 3" + TxtTrans::i28_coins, coins + 3},
        {"shared again", ShareResult::Undetermined, true, "---", coins + 3},
        {"cancelled", ShareResult::NotShared, false, "", coins + 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        sheet->answer = {s.answer, "Test", ""};
        tap(find("BtnShare"));
        frames(2);
        EXPECT_FALSE(shown(game().panelGuideShareMenu));
        EXPECT_EQ(Prefs::GetInt(GS::str_shareGuideMenu), 3) << "a share ends the hint";
        EXPECT_EQ(HeroManage::COIN(), s.coinsAfter);
        if (s.thanked) {
            ASSERT_NE(find("PopupShareResult"), nullptr);
            EXPECT_EQ(labelText("textSharing"), TxtTrans::sp03_ThankShareGame);
            EXPECT_EQ(labelText("plusCoinText"), s.reward);
            pressBack();
            EXPECT_EQ(find("PopupShareResult"), nullptr);
        } else {
            ASSERT_NE(find("PopupShareFail"), nullptr);
            EXPECT_EQ(labelText("txtFailMess"), TxtTrans::sp07_SharingFail);
            tap(find("BtnOKShareFail"));
            EXPECT_EQ(find("PopupShareFail"), nullptr);
        }
    }
    EXPECT_EQ(sheet->requests.size(), 3u);

    Application::setReachabilityOverride(false);
    tap(find("BtnShare"));
    ASSERT_EQ(PopupAlert::openCount(), 1);
    EXPECT_EQ(labelText("lb_content"), TxtTrans::sp06_SharingInternetProblem);
    EXPECT_EQ(sheet->requests.size(), 3u);
    ShareSheet::resetService();
    ScreenCapture::setWriter({});
}

TEST_F(StartPanels, BackClosesWhatIsOpenFirstThenAsksToExit) {
    aReturningPlayer();
    Application::setReachabilityOverride(false);
    open(sceneName::start);
    tap(find("BtnRate"));      // no internet: a message box,
    tap(find("BtnLanguage"));  // which takes the taps meant for the screen under it
    ASSERT_EQ(PopupAlert::openCount(), 1);
    EXPECT_FALSE(shown(game().popupSetlang));

    pressBack();
    EXPECT_EQ(PopupAlert::openCount(), 0);
    EXPECT_FALSE(shown(game().exitPopup));

    tap(find("BtnPlaytime"));
    ASSERT_TRUE(shown(game().SetPlaytimePlanel));
    pressBack();
    EXPECT_FALSE(shown(game().SetPlaytimePlanel));
    EXPECT_FALSE(shown(game().exitPopup));

    tap(find("BtnLanguage"));
    ASSERT_TRUE(shown(game().popupSetlang));
    pressBack();
    EXPECT_FALSE(shown(game().popupSetlang));
    EXPECT_FALSE(shown(game().exitPopup));

    pressBack();
    EXPECT_TRUE(shown(game().exitPopup));
    pressBack();
    EXPECT_FALSE(shown(game().exitPopup));
    EXPECT_FALSE(Application::quitRequested());
}

} // namespace
