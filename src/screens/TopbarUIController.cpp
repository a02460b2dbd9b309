#include "screens/TopbarUIController.h"

#include "core/Names.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "screens/UIController.h"
#include "sound/SoundManager.h"

using namespace qm;
using Status = GS::TimeStatusValue;

void TopbarUIController::Start() { refreshBtnPlayPauseSpeed(GS::timeStatus); }

void TopbarUIController::Update() {
    // Whoever changed the speed (a scripted run, the tutorial), the buttons show it.
    if (GS::timeStatus != shown_) refreshBtnPlayPauseSpeed(GS::timeStatus);
    // The device's Back key leaves the battle like the Menu button.
    if (Input::GetKeyDown(KeyCode::Escape)) press_popupOptions_GoToMenu();
}

const char* TopbarUIController::speedText(Status state) { return state == Status::PLAYX2 ? "x2" : "x1"; }

void TopbarUIController::refreshBtnPlayPauseSpeed(Status state) {
    shown_ = state;
    // Paused keeps the speed it will resume at on the speed button.
    if (state != Status::PAUSE && btn_speed) btn_speed->text = std::string("<b>") + speedText(state) + "</b>";
    if (sp_Play) sp_Play->SetActive(state != Status::PAUSE);
    if (sp_Pause) sp_Pause->SetActive(state == Status::PAUSE);
}

void TopbarUIController::setTimeScale(Status state) {
    refreshBtnPlayPauseSpeed(state);
    GS::setTimeScale(state);
}

void TopbarUIController::press_PlayPause(bool isGuiding) {
    (void)isGuiding;
    BattleScreens& screens = BattleScreens::get();
    if (GS::timeStatus != Status::PAUSE) {
        GS::isPausingByPressButton = true;
        screens.pauseGame();
    } else {
        GS::isPausingByPressButton = false;
        screens.showGame(false);
    }
    SoundManager::playButtonCommon();
}

void TopbarUIController::press_Speed() {
    if (GS::timeStatus == Status::PLAYX1) setTimeScale(Status::PLAYX2);
    else if (GS::timeStatus == Status::PLAYX2) setTimeScale(Status::PLAYX1);
    SoundManager::playButtonCommon();
}

void TopbarUIController::press_popupOptions_GoToMenu() {
    GS::setTimeScale(Status::PLAYX1);
    GS::isPausingByPressButton = false;
    SoundManager::playButtonCommon();
    // Leaving a battle ends it as far as the play-time limit goes.
    GS::checkPlayTimeToResetFreezeTime();
    SceneManager::LoadScene(sceneName::index);
}
