/*
 * Runs the title screen from its opening to the moment the player leaves it. Awake registers the
 * screen and a refresh callback for the play-time settings; Start then fits the camera, resets the
 * game speed, fills the panels, picks the play-time button or a countdown, and tells of a damaged
 * save. After that Update sends the Back key through the open panels and ticks the countdown. Two
 * flags carry the countdown's state, and SetUIMenuPlayTime leaves at most one of them true. The
 * player's settings sit in GS, which is loaded before the share hint, the sound buttons and the
 * play-time choice read it.
 */
#include "screens/StartGame.h"

#include <algorithm>

#include "core/GS.h"
#include "core/StoreRecovery.h"
#include "core/Links.h"
#include "core/Names.h"
#include "core/PublisherLink.h"
#include "platform/Application.h"
#include "platform/DateTime.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "screens/PopupAlert.h"
#include "screens/Rating.h"
#include "screens/SetPlayingTime.h"
#include "social/AdsController.h"
#include "social/SharingController.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/SetTxtLang.h"
#include "text/TxtTrans.h"

using namespace qm;

float StartGame::fieldOfViewForAspect(float aspect) {
    // Every 0.1 of aspect is worth 2.64 degrees around the 13:6 base. A 16:9 screen gives (2.1667
    // - 1.7778) * 26.4 + 48, about 58.3, and 4:3 gives 70; the clamp takes over above an aspect of
    // about 2.28 and below about 1.14.
    return std::clamp((2.1666667f - aspect) * 26.4f + 48.0f, 45.0f, 75.0f);
}

void StartGame::Awake() {
    instance = this;
    // A choice in the play-time settings shows on the menu at once.
    SetPlayingTime::refreshStartMenu = [] {
        // The callback captures nothing and looks the instance up at each call, so it does nothing
        // while the handle is empty.
        if (StartGame* game = instance.get()) game->SetUIMenuPlayTime();
    };
}

void StartGame::Start() {
    instance = this;

    Camera* cam = camMain ? camMain.get() : Camera::main();
    const int w = Application::screenWidth(), h = Application::screenHeight();
    // The width is cast before the division: as integers 1920 / 1080 would be 1, and the view
    // would end at the 75 degree limit instead of about 58. The size test above keeps a zero
    // height out of the division.
    if (cam && w > 0 && h > 0) cam->fieldOfView = fieldOfViewForAspect(static_cast<float>(w) / h);

    GS::isStartFromStartScene = true;
    // The speed is shared by all scenes, so a pause or double speed left over from a battle must
    // not carry on here.
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    Application::setSleepTimeout(Application::kNeverSleep);

    setUpStartScreen();
    // Sets the two countdown flags before the first Update reads them.
    SetUIMenuPlayTime();
    showStoreNotice();
}

void StartGame::setUpStartScreen() {
    if (versionTxt) versionTxt->text = TxtTrans::b05_Version + " " + Application::version();
    if (AdsController* ads = AdsController::ins.get()) ads->requestFullAdsAfterTime(true);
    checkGuideShareMenu();
    CheckSoundStatus();
    StartCoroutine(IE_selectLang());
}

void StartGame::showStoreNotice() {
    // A damaged save found while loading (progress restored, or partly lost)
    // is told once, in a message box over the title.
    if (auto notice = takeStoreRecoveryNotice()) PopupAlert::createPopUpOK(notice->title, notice->message);
}

void StartGame::checkGuideShareMenu() {
    GS::ensureLoaded();
    // Counted in memory only: a new run counts again from the stored value,
    // and only dismissing the hint is stored (as 3).
    if (GS::shareGuideMenu == 0 || GS::shareGuideMenu == 1) ++GS::shareGuideMenu;
    Log::info("checkGuideShareMenu, shareGuideMenu=" + std::to_string(GS::shareGuideMenu));
    // From a stored 0, the first opening counts to 1 and the hint stays hidden, and the second
    // counts to 2 and shows it. A 2 is not raised further, so later openings show it too, while a
    // stored 3 is neither counted nor shown.
    if (panelGuideShareMenu) panelGuideShareMenu->SetActive(GS::shareGuideMenu == 2);
}

void StartGame::CheckSoundStatus() {
    GS::ensureLoaded();
    // Both buttons follow the one switch with opposite values, so the scene's own initial state of
    // the pair does not matter.
    if (btnSoundOn) btnSoundOn->SetActive(GS::isSoundOn);
    if (btnSoundOff) btnSoundOff->SetActive(!GS::isSoundOn);
}

Routine StartGame::IE_selectLang() {
    co_await nextFrame();
    if (TxtTrans::isSetLanguageFirstTime) {
        // Cleared before the popup opens, so coming back to the title screen does not open the
        // language choice again unless the flag is set anew.
        TxtTrans::isSetLanguageFirstTime = false;
        pressLanguage();
    }
}

void StartGame::Update() {
    // The panels are tried only when the key goes down, and the exit popup opens only if none of
    // them took the press. The countdown below ticks in either case.
    if (Input::GetKeyDown(KeyCode::Escape) && !closeTopPanel()) ShowExitPopup();
    UpdateTimeCountDown();
}

// Tries the panels in a fixed order and returns after the first open one, so each press closes a
// single layer. Where a panel has a button handler, that handler does the closing, which gives
// Back the same click and side effects as the button. The exit popup comes last.
bool StartGame::closeTopPanel() {
    if (PopupAlert::closeTopmost()) return true;
    if (SharingController* sharing = SharingController::ins.get()) {
        if (sharing->popupShareResult && sharing->popupShareResult->activeSelf()) {
            sharing->pressOKSharePopup();
            return true;
        }
        if (sharing->popupShareFail && sharing->popupShareFail->activeSelf()) {
            sharing->pressBtnOKFail();
            return true;
        }
    }
    if (SetPlaytimePlanel && SetPlaytimePlanel->activeSelf()) {
        // A panel object without its settings component is simply hidden, so the press still has a
        // visible effect.
        if (auto* panel = SetPlaytimePlanel->GetComponent<SetPlayingTime>()) panel->press_closeBtn();
        else SetPlaytimePlanel->SetActive(false);
        return true;
    }
    if (popupSetlang && popupSetlang->activeSelf()) {
        press_ExitLang();
        return true;
    }
    if (panelThankRate && panelThankRate->activeSelf()) {
        pressDoneThankRate();
        return true;
    }
    if (exitPopup && exitPopup->activeSelf()) {
        NotExitGame();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ sound

void StartGame::OnClickSoundOn() {
    if (btnSoundOn) btnSoundOn->SetActive(false);
    if (btnSoundOff) btnSoundOff->SetActive(true);
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->setSoundOff();
    } else {
        // Without a sound manager the switch and the listener's volume are set here directly; both
        // are needed, one for the setting and one for what is heard.
        GS::setSound(false);
        AudioListener::volume = 0.0f;
    }
}

void StartGame::OnClickSoundOff() {
    // The sound goes on first, so its click is heard.
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->setSoundOn();
    } else {
        GS::setSound(true);
        AudioListener::volume = 1.0f;
    }
    SoundManager::playButtonCommon();
    if (btnSoundOn) btnSoundOn->SetActive(true);
    if (btnSoundOff) btnSoundOff->SetActive(false);
}

// --------------------------------------------------------------- language

void StartGame::pressLanguage() {
    SoundManager::playButtonCommon();
    if (SetTxtLang* lang = SetTxtLang::ins.get()) lang->setUIBtnLang();
    if (popupSetlang) popupSetlang->SetActive(true);
}

void StartGame::press_ExitLang() {
    SoundManager::playButtonCommon();
    if (popupSetlang) popupSetlang->SetActive(false);
}

// ----------------------------------------------------------------- rating

void StartGame::OnClickRateUs() {
    // A failed check ends the press before anything is marked, paid or opened. Below, guideStep is
    // tested first, so while it is 0 markRatedAndPay is not called and this button does not use up
    // the first rating.
    if (!rating::clickAndCheckConnection()) return;
    // The thank-you panel says "+5 coins": the first rating pays them here
    // as it does from the battle's options and win screen.
    if (GS::guideStep != 0 && rating::markRatedAndPay()) StartCoroutine(IE_showThankRate());
    // Opens after every successful check, whether or not this press earned the coins.
    Links::openStorePage();
}

Routine StartGame::IE_showThankRate() {
    co_await seconds(0.5);
    // The field is tested after the wait, since the panel may have gone in the meantime.
    if (panelThankRate) panelThankRate->SetActive(true);
}

void StartGame::pressDoneThankRate() {
    SoundManager::playButtonCommon();
    if (panelThankRate) panelThankRate->SetActive(false);
}

// ----------------------------------------------------- sharing, publisher

void StartGame::pressShare() {
    SoundManager::playButtonCommon();
    if (SharingController* sharing = SharingController::ins.get())
        sharing->afterpressBtnShare(false);
    else
        showNotAvailableYet();  // a title screen built without sharing
}

void StartGame::pressOKguideShare() {
    SoundManager::playButtonCommon();
    offShareGuideMenu();
}

void StartGame::offShareGuideMenu() {
    if (panelGuideShareMenu) panelGuideShareMenu->SetActive(false);
    // Hiding the panel lasts only for this screen; this stored mark is what keeps
    // checkGuideShareMenu from showing it at the next opening.
    GS::setShareMenuGuide();
}

void StartGame::pressLinkOmbrix() {
    SoundManager::playButtonCommon();
    Application::OpenURL(PublisherLink::page());
}

void StartGame::showNotAvailableYet() { PopupAlert::createPopUpOK(TxtTrans::n01_ComingSoon, TxtTrans::n02_NotAvailableYet); }

void StartGame::Press_Play() {
    SoundManager::playButtonCommon();
    GS::ensureLoaded();
    // With a limit set, the player goes on during the play period and also during the freeze
    // period; this button does not hold anyone back in the freeze. Without a limit, only an
    // earlier choice not to be asked leads on. In the remaining cases, including a limit with
    // neither period running, the settings open first.
    const bool goOn = GS::isSetPlayTime ? GS::isInPlayTime() || GS::isInFreezeTime() : GS::dontAskSettime;
    if (goOn)
        SceneManager::LoadScene(sceneName::season);
    else
        showSettimePanel(true);
}

void StartGame::showSettimePanel(bool isPlayAfterSet) {
    if (SetPlaytimePlanel) {
        SetPlaytimePlanel->SetActive(true);
        // One panel serves both the Play button and the play-time button, so the mode is set at
        // every opening; otherwise the mode of the previous opening would still apply.
        if (auto* panel = SetPlaytimePlanel->GetComponent<SetPlayingTime>()) {
            if (isPlayAfterSet) panel->setPlayAfterSet();
            else panel->setNotPlayAfterSet();
        }
        return;
    }
    // A title screen built without the play-time settings keeps nobody from
    // playing, and its play-time button says honestly that they are missing.
    if (isPlayAfterSet) {
        Log::info("StartGame: no play-time settings on this screen; on to the world selection");
        SceneManager::LoadScene(sceneName::season);
    } else {
        showNotAvailableYet();
    }
}

void StartGame::pressSetTime() {
    SoundManager::playButtonCommon();
    showSettimePanel(false);
}

void StartGame::SetUIMenuPlayTime() {
    GS::ensureLoaded();
    // Both flags are cleared first, so a refresh after a changed setting cannot leave an old
    // countdown running beside the new one.
    isCountingDownPlayTime = isCountingDownFreezeTime = false;
    if (!GS::isSetPlayTime) {
        showBtnSetTime();
    } else if (GS::isInPlayTime()) {
        // The flag has to be set before showTextCountDown, which ticks at once and acts only on
        // the flags.
        isCountingDownPlayTime = true;
        if (textTimeMenuTxt) textTimeMenuTxt->text = TxtTrans::t06_PlaytimeDot;
        showTextCountDown();
    } else if (GS::isInFreezeTime()) {
        isCountingDownFreezeTime = true;
        if (textTimeMenuTxt) textTimeMenuTxt->text = TxtTrans::t10_freezeTime;
        showTextCountDown();
    } else {
        showBtnSetTime();
    }
}

void StartGame::showTextCountDown() {
    // Ticking first fills the labels before they are shown. A play period found to be over only
    // moves on to the freeze period, so the text still appears; an ended freeze clears both flags,
    // and the tick has already brought the button back.
    UpdateTimeCountDown();
    // The count may have ended at once (a period that ran out meanwhile).
    if (!isCountingDownPlayTime && !isCountingDownFreezeTime) return;
    if (btnSetTimeMenu) btnSetTimeMenu->SetActive(false);
    if (ObjTimeTextMenu) ObjTimeTextMenu->SetActive(true);
}

void StartGame::showBtnSetTime() {
    isCountingDownPlayTime = isCountingDownFreezeTime = false;
    if (btnSetTimeMenu) btnSetTimeMenu->SetActive(true);
    if (ObjTimeTextMenu) ObjTimeTextMenu->SetActive(false);
}

// Steps from the play period to the freeze period and then to the button, at most one step per
// call. After the switch to freeze, the remaining time of the freeze is first written on the next
// call. With both flags false it does nothing, so Update can call it every frame.
void StartGame::UpdateTimeCountDown() {
    if (isCountingDownPlayTime) {
        if (textTimeCountDownMenu)
            textTimeCountDownMenu->text = GS::getRemainTimeString(GS::DatetimeStartPlayTime, GS::secPlayTime);
        if (textTimeMenuTxt) textTimeMenuTxt->text = TxtTrans::t06_PlaytimeDot;
        // The end is the start plus the length, and the comparison is strict: a period of 3600
        // seconds begun at 10:00:00 ends on the first tick later than 11:00:00.
        if (GS::DatetimeStartPlayTime.addSeconds(GS::secPlayTime) < Clock::now()) {
            Log::info("Switch to Freeze Time");
            isCountingDownPlayTime = false;
            isCountingDownFreezeTime = true;
            if (textTimeMenuTxt) textTimeMenuTxt->text = TxtTrans::t10_freezeTime;
        }
    } else if (isCountingDownFreezeTime) {
        if (textTimeCountDownMenu)
            textTimeCountDownMenu->text = GS::getRemainTimeString(GS::DatetimeStartFreezeTime, GS::secFreezeTime);
        if (textTimeMenuTxt) textTimeMenuTxt->text = TxtTrans::t10_freezeTime;
        if (GS::DatetimeStartFreezeTime.addSeconds(GS::secFreezeTime) < Clock::now()) {
            Log::info("End of Freeze Time");
            // Clearing the last flag stops the ticking; from here on the button stays until
            // SetUIMenuPlayTime runs again.
            isCountingDownFreezeTime = false;
            if (ObjTimeTextMenu) ObjTimeTextMenu->SetActive(false);
            if (btnSetTimeMenu) btnSetTimeMenu->SetActive(true);
        }
    }
}

void StartGame::ShowExitPopup() {
    if (exitPopup) exitPopup->SetActive(true);
}

void StartGame::ExitGame() {
    SoundManager::playButtonCommon();
    Application::Quit();
}

// The Back key closes the popup through here too, so a second press cancels the exit instead of
// confirming it.
void StartGame::NotExitGame() {
    SoundManager::playButtonCommon();
    if (exitPopup) exitPopup->SetActive(false);
}
