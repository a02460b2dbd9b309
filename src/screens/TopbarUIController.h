#pragma once
// The play scene's top bar: play/pause, the battle speed (x1 / x2) and the
// way back to the menu (its button and the device's Back key). The options
// popup, sharing and rating join it later.
#include "core/GS.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class TopbarUIController : public qm::Component {
public:
    static inline qm::Handle<TopbarUIController> instance;

    // The play/pause button's two drawn pictures: sp_Play is shown while
    // the game plays (the two bars that pause it), sp_Pause while it is
    // paused (the arrow that plays it on). The speed button reads x1 or x2.
    qm::Handle<qm::GameObject> sp_Play, sp_Pause;
    qm::Handle<qm::ui::Label> btn_speed;

    void Awake() override { instance = this; }
    void Start() override;
    void Update() override;

    void press_PlayPause(bool isGuiding = false);
    void press_Speed();
    void press_popupOptions_GoToMenu();
    // Switches the game's time state and shows it on the buttons.
    void setTimeScale(GS::TimeStatusValue state);
    void refreshBtnPlayPauseSpeed(GS::TimeStatusValue state);

    // The speed button's text for a running state.
    static const char* speedText(GS::TimeStatusValue state);

private:
    GS::TimeStatusValue shown_ = GS::TimeStatusValue::PLAYX1;
};
