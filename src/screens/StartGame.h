#pragma once
// The start scene's controller: sets the screen up when the title screen
// opens, answers the device's Back key with the exit popup, and leads on to
// the world selection from the Play button, past the play-time check.
//
// The title screen's other panels (sound, language, share hint, rating,
// play-time settings and countdown) are fields here too; the scene sets the
// ones it has, and each piece of code below leaves a panel alone while its
// field is empty.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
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

    // Opens the play-time settings; after a choice made with isPlayAfterSet
    // the player goes on to the world selection.
    void showSettimePanel(bool isPlayAfterSet);
    // The menu's play-time button or countdown, and its tick every frame.
    void SetUIMenuPlayTime();
    void UpdateTimeCountDown();

private:
    void setUpStartScreen();
};
