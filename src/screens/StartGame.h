#pragma once
// The start scene's controller: sets the screen up when the title screen
// opens, answers the device's Back key with the exit popup, and leads on to
// the world selection from the Play button, past the play-time check.
//
// The title screen's other panels and buttons: the sound pair, the
// language popup, the share button with its one-time hint, the rating
// button with its thank-you panel, the publisher's link, the version line
// and the play-time button. The scene sets the ones it has, and each piece
// of code below leaves a panel alone while its field is empty.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/Label.h"

class StartGame : public qm::Component {
public:
    static inline qm::Handle<StartGame> instance;

    // Set in the scene.
    qm::Handle<qm::GameObject> exitPopup;
    qm::Handle<qm::Camera> camMain;

    // The title screen's panels and buttons.
    qm::Handle<qm::GameObject> btnSoundOn;
    qm::Handle<qm::GameObject> btnSoundOff;
    qm::Handle<qm::GameObject> panelGuideShareMenu;
    qm::Handle<qm::GameObject> panelThankRate;
    qm::Handle<qm::ui::Label> versionTxt;
    qm::Handle<qm::GameObject> popupSetlang;
    qm::Handle<qm::GameObject> SetPlaytimePlanel;

    // The menu's play-time display.
    bool isCountingDownPlayTime = false;
    bool isCountingDownFreezeTime = false;
    qm::Handle<qm::GameObject> ObjTimeTextMenu;
    qm::Handle<qm::ui::Label> textTimeMenuTxt;
    qm::Handle<qm::ui::Label> textTimeCountDownMenu;
    qm::Handle<qm::GameObject> btnSetTimeMenu;

    // The camera's vertical field of view on a screen of this aspect
    // (width / height): a 13:6 phone gets 48 degrees, wider screens less
    // (never below 45), narrower ones more (never above 75), so the title
    // art keeps its width on every phone.
    static float fieldOfViewForAspect(float aspect);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void Press_Play();
    void ShowExitPopup();
    void ExitGame();
    void NotExitGame();

    // The play-time button: the settings panel, only to set a limit.
    void pressSetTime();
    // The sound pair: "On" is shown while the sound is on and switches it
    // off (silently: the sound is going off); "Off" switches it back on.
    void OnClickSoundOn();
    void OnClickSoundOff();
    // The language popup, opened with the current language marked, and its close button.
    void pressLanguage();
    void press_ExitLang();
    // Rating from the title screen: the store page, after an internet check;
    // the first rating once the tutorial has begun is thanked with a panel.
    void OnClickRateUs();
    void pressDoneThankRate();
    void pressShare();
    // The publisher's page in the system browser.
    void pressLinkOmbrix();
    // The share hint's OK: the hint never shows again.
    void pressOKguideShare();
    void offShareGuideMenu();

    // Opening steps: the share hint shows from the second opening of the
    // title screen in a run until it is dismissed; the sound pair shows the
    // current switch.
    void checkGuideShareMenu();
    void CheckSoundStatus();

    // After a damaged store was found at start-up: tells the player whether
    // the progress was restored or lost. The one place the title screen says so.
    void showStoreNotice();

    // Opens the play-time settings; after a choice made with isPlayAfterSet
    // the player goes on to the world selection.
    void showSettimePanel(bool isPlayAfterSet);
    // The menu's play-time button, or the countdown of the play or the
    // freeze period in its place, and its tick every frame.
    void SetUIMenuPlayTime();
    void showTextCountDown();
    void showBtnSetTime();
    void UpdateTimeCountDown();

private:
    void setUpStartScreen();
    // The first start opens on the language choice, one frame after the screen shows.
    qm::Routine IE_selectLang();
    qm::Routine IE_showThankRate();
    // The honest box of a feature that is still to come.
    void showNotAvailableYet();
    // The Back key closes the panel on top; false when none is open.
    bool closeTopPanel();
};
