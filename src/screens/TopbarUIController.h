#pragma once
// The play scene's top bar: play/pause, the battle speed (x1 / x2) and the
// options popup (sound, resume, replay the map, back to the map board, the
// Mother Tree skill shop, rating), the share button and its hint.
//
// The device's Back key closes the top message box first, then the options
// popup (resuming as its Resume button does); otherwise, during a battle, it
// opens the options, which pauses. Replaying or leaving a battle under way
// asks first, since the battle so far would be lost.
#include "core/GS.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/Label.h"

class TopbarUIController : public qm::Component {
public:
    static inline qm::Handle<TopbarUIController> instance;

    // The play/pause button's two drawn pictures: sp_Play is shown while
    // the game plays (the two bars that pause it), sp_Pause while it is
    // paused (the arrow that plays it on). The speed button reads x1 or x2.
    qm::Handle<qm::GameObject> sp_Play, sp_Pause;
    qm::Handle<qm::ui::Label> btn_speed;
    qm::Handle<qm::GameObject> popupOptions;
    // The options popup's sound button label: "Sound: On" / "Sound: Off".
    qm::Handle<qm::ui::Label> soundText;
    // The hint pointing at the win screen's share button.
    qm::Handle<qm::GameObject> panelGuideShare;
    qm::Handle<qm::GameObject> panelPopupShareNetwokError;

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

    void press_PlayPause(bool isGuiding = false);
    void press_Speed();
    // Switches the game's time state and shows it on the buttons.
    void setTimeScale(GS::TimeStatusValue state);
    void refreshBtnPlayPauseSpeed(GS::TimeStatusValue state);

    // ---- the options popup ----
    void press_Options();
    void refreshSoundBtn();
    void press_Sound();
    void press_popupOptions_Resume();
    void press_popupOptions_ReStart();
    void press_popupOptions_GoToMenu();
    void press_popupOptions_GoToShop();
    // The popup's Replay and Menu buttons: during a battle they ask first.
    void pressReplayAsked();
    void pressMenuAsked();
    bool isOptionsShowing() const;

    // ---- share and rate ----
    void press_Share(bool isWinShare);
    void pressOKNetworkError();
    void after_close_popup_Share();
    void pressOKguideShare();
    void turnoffShareGuide();
    void pressOptionRateGame();

    // The device's Back key (also called by tests and the scripted runs).
    void pressBack();

    // The speed button's text for a running state.
    static const char* speedText(GS::TimeStatusValue state);
    // The sound button's text for a setting.
    static std::string soundLabel(bool isOn);

private:
    GS::TimeStatusValue shown_ = GS::TimeStatusValue::PLAYX1;
    qm::Routine IEAfterPressRate();
};
