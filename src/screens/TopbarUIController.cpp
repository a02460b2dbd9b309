/*
 * Handles the battle's top bar: pause and speed, the options popup, sharing, rating and the Back
 * key. GS::timeStatus is the shared state; Update compares it with the last value drawn and
 * redraws the buttons when they differ, so other code can change the speed without calling this
 * class. Pausing and resuming go through BattleScreens. Restart and menu leave the battle at once,
 * while their "Asked" forms put a yes/no question first as long as the battle is unfinished. The
 * Back key closes one layer per press and opens the options when nothing else is open.
 */
#include "screens/TopbarUIController.h"

#include "screens/Rating.h"

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/skill_timo_controller.h"
#include "core/Links.h"
#include "core/Names.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "screens/PopupAlert.h"
#include "screens/SetPlayingTime.h"
#include "screens/TeemoSkillTable.h"
#include "screens/UIController.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "social/SharingController.h"
#include "text/TxtTrans.h"

using namespace qm;
using Status = GS::TimeStatusValue;

namespace {

void show(const Handle<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Without a grid the battle counts as unfinished, so the questions are asked and Back can open the
// options.
bool battleFinished() { return GridController::instance && GridController::instance->isFinishedGame; }

void analyticsEvent(const char* note) {
    const UIController* ui = UIController::instance.get();
    SharingController::setAnalystTypeUser(note, true, ui ? ui->typeHeroList : std::string("BIG"),
                                          ui ? ui->numberWaveGenerated : 0);
}

// The controller goes first, as its replay may open a play-time panel over the result; only
// without one is the scene loaded directly.
void replayThisMap() {
    if (GamePlayController::instance) GamePlayController::instance->CheckReloadScenePlay();
    else SceneManager::LoadScene(sceneName::play);
}

} // namespace

void TopbarUIController::Start() {
    show(popupOptions, false);
    // Also records the drawn status, which Update needs for its first comparison.
    refreshBtnPlayPauseSpeed(GS::timeStatus);
}

void TopbarUIController::Update() {
    // Whoever changed the speed (a scripted run, the tutorial), the buttons show it.
    if (GS::timeStatus != shown_) refreshBtnPlayPauseSpeed(GS::timeStatus);
    if (Input::GetKeyDown(KeyCode::Escape)) pressBack();
}

// PAUSE would read "x1" too, but the refresh does not ask for a text while paused.
const char* TopbarUIController::speedText(Status state) { return state == Status::PLAYX2 ? "x2" : "x1"; }

void TopbarUIController::refreshBtnPlayPauseSpeed(Status state) {
    // Recorded at once, so Update does not redraw again until the status changes.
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
        // The flag is set before the pause and cleared before the resume, so it already holds its
        // new value while those calls run. The options popup pauses without setting it, which
        // keeps the two kinds of pause apart.
        GS::isPausingByPressButton = true;
        screens.pauseGame();
        if (UIController::instance) UIController::instance->startAdvertCheck(2, false);
    } else {
        GS::isPausingByPressButton = false;
        screens.showGame(false);
    }
    SoundManager::playButtonCommon();
}

void TopbarUIController::press_Speed() {
    // The else matters: with two separate tests, the change to x2 would be seen by the second one
    // and undone in the same press. While paused neither case applies and the press only clicks.
    if (GS::timeStatus == Status::PLAYX1) setTimeScale(Status::PLAYX2);
    else if (GS::timeStatus == Status::PLAYX2) setTimeScale(Status::PLAYX1);
    SoundManager::playButtonCommon();
}

// ---- the options popup ----

bool TopbarUIController::isOptionsShowing() const { return popupOptions && popupOptions->activeSelf(); }

void TopbarUIController::press_Options() {
    // A press while the popup is open is ignored entirely, without a click or a second pause.
    if (isOptionsShowing()) return;
    refreshSoundBtn();
    show(popupOptions, true);
    // A battle that is already paused is not paused again, and no second advert check starts.
    if (GS::timeStatus != Status::PAUSE) {
        BattleScreens::get().pauseGame();
        if (UIController::instance) UIController::instance->startAdvertCheck(2, false);
    }
    SoundManager::playButtonCommon();
}

std::string TopbarUIController::soundLabel(bool isOn) {
    return "<b>" + TxtTrans::o06_Sound + (isOn ? TxtTrans::o03_SoundOn : TxtTrans::o04_SoundOff) + "</b>";
}

void TopbarUIController::refreshSoundBtn() {
    if (soundText) soundText->text = soundLabel(GS::isSoundOn);
}

void TopbarUIController::press_Sound() {
    SoundManager* sound = SoundManager::instance.get();
    if (GS::isSoundOn) {
        // Switched off without a click: the click would be the last sound heard.
        if (sound) sound->setSoundOff();
        else GS::setSound(false);
    } else {
        if (sound) sound->setSoundOn();
        else GS::setSound(true);
        SoundManager::playButtonCommon();
    }
    // Drawn last, because the label reads the switch that was just changed.
    refreshSoundBtn();
}

void TopbarUIController::press_popupOptions_Resume() {
    show(popupOptions, false);
    BattleScreens::get().showGame(false);
    SoundManager::playButtonCommon();
}

void TopbarUIController::press_popupOptions_ReStart() {
    show(popupOptions, false);
    BattleScreens::get().showGame(false);
    SoundManager::playButtonCommon();
    // Sent before the scene changes, while UIController can still supply this battle's hero list
    // type and wave count.
    analyticsEvent("Restart");
    // A map left unfinished ends as far as the play-time limit goes.
    GS::checkPlayTimeToResetFreezeTime();
    replayThisMap();
}

void TopbarUIController::press_popupOptions_GoToMenu() {
    show(popupOptions, false);
    // The speed and the pause flag are static and outlive this scene, so both are reset before the
    // menu loads.
    GS::setTimeScale(Status::PLAYX1);
    GS::isPausingByPressButton = false;
    SoundManager::playButtonCommon();
    analyticsEvent("OutMenu");
    GS::checkPlayTimeToResetFreezeTime();
    SceneManager::LoadScene(sceneName::index);
}

void TopbarUIController::pressReplayAsked() {
    // A finished battle has nothing left to lose, so it restarts without the question.
    if (battleFinished()) {
        press_popupOptions_ReStart();
        return;
    }
    SoundManager::playButtonCommon();
    PopupYesNo* box = PopupAlert::createPopUpYesNo(TxtTrans::bt01_AreYouSure, TxtTrans::bt02_RestartLosesBattle);
    // The box may still be open when this controller is gone, so the answer holds a handle and
    // tests it instead of keeping a bare pointer.
    if (box) box->onClickYes = [h = Handle<TopbarUIController>(this)] {
        if (h) h->press_popupOptions_ReStart();
    };
}

void TopbarUIController::pressMenuAsked() {
    if (battleFinished()) {
        press_popupOptions_GoToMenu();
        return;
    }
    SoundManager::playButtonCommon();
    PopupYesNo* box = PopupAlert::createPopUpYesNo(TxtTrans::bt01_AreYouSure, TxtTrans::bt03_MenuLosesBattle);
    // Guarded by a handle for the same reason as the restart question.
    if (box) box->onClickYes = [h = Handle<TopbarUIController>(this)] {
        if (h) h->press_popupOptions_GoToMenu();
    };
}

void TopbarUIController::press_popupOptions_GoToShop() {
    SoundManager::playButtonCommon();
    // Hidden without resuming, unlike press_popupOptions_Resume, so the battle does not run on
    // behind the shop as it opens.
    show(popupOptions, false);
    // The shop pauses the battle while it is open and resumes it when closed.
    if (skill_timo_controller::instance) skill_timo_controller::instance->showPopupBuySkill();
}

// ---- share and rate ----

void TopbarUIController::press_Share(bool isWinShare) {
    SoundManager::playButtonCommon();
    // Sharing once shows that the hint has been understood, so it is dismissed for good along with
    // the press.
    turnoffShareGuide();
    BattleScreens::get().pauseGame();
    if (SharingController::ins) {
        SharingController::ins->afterpressBtnShare(isWinShare);
        return;
    }
    // A battle built without its share popups (a test or tool scene) says
    // so rather than leaving a button that does nothing.
    PopupAlert::createPopUpOK(TxtTrans::n01_ComingSoon, TxtTrans::n02_NotAvailableYet);
}

void TopbarUIController::pressOKNetworkError() {
    SoundManager::playButtonCommon();
    show(panelPopupShareNetwokError, false);
    after_close_popup_Share();
}

void TopbarUIController::after_close_popup_Share() {
    // The win screen's share leaves the battle over and its screen paused.
    const GridController* grid = GridController::instance;
    const UIController* ui = UIController::instance;
    const bool resultShowing = ui && ((ui->panelWin && ui->panelWin->activeInHierarchy()) ||
                                      (ui->panelFail && ui->panelFail->activeInHierarchy()));
    // Resumes only if neither result panel is visible and the grid does not report the end; either
    // sign alone keeps the battle paused. The coin text is refreshed in both cases.
    if (!resultShowing && !(grid && grid->isFinishedGame)) BattleScreens::get().showGame(false);
    BattleScreens::get().updateCoinText();
}

void TopbarUIController::pressOKguideShare() {
    SoundManager::playButtonCommon();
    turnoffShareGuide();
}

void TopbarUIController::turnoffShareGuide() {
    show(panelGuideShare, false);
    if (UIController::instance) show(UIController::instance->panelGuideShare, false);
    // Only the first dismissal, from 0 to 1, is written to the store; later calls just hide the
    // two hint panels.
    if (GS::guideShare == 0) {
        GS::guideShare = 1;
        GS::SaveGuideShare();
    }
}

void TopbarUIController::pressOptionRateGame() {
    if (!rating::clickAndCheckConnection()) return;
    // Marked and paid in one step: leaving the scene before the thanks
    // show must not lose the coins, nor let a later press pay again.
    if (rating::markRatedAndPay()) {
        BattleScreens::get().updateCoinText();
        StartCoroutine(IEAfterPressRate());
    }
    // Reached on later presses too, when nothing is paid any more.
    Links::openStorePage();
}

Routine TopbarUIController::IEAfterPressRate() {
    // Waits in real time, as the rating button belongs to the options, where the battle is
    // normally paused.
    co_await realSeconds(0.5);
    PopupAlert::createPopUpOK(TxtTrans::r08_THANK, TxtTrans::r09_CoinForRating);
}

// ---- the Back key ----

void TopbarUIController::pressBack() {
    if (PopupAlert::closeTopmost()) return;
    if (SharingController* sharing = SharingController::ins.get()) {
        if (sharing->popupShareResult && sharing->popupShareResult->activeSelf()) {
            sharing->pressOKSharePopup();
            return;
        }
        if (sharing->popupShareFail && sharing->popupShareFail->activeSelf()) {
            sharing->pressBtnOKFail();
            return;
        }
    }
    // The play-time panels a replay or the next map opened: Back puts the
    // player back on the result screen under them.
    if (GamePlayController* play = GamePlayController::instance) {
        if (play->SetPlaytimePlanel && play->SetPlaytimePlanel->activeSelf()) {
            if (auto* panel = play->SetPlaytimePlanel->GetComponent<SetPlayingTime>()) panel->press_closeBtn();
            else play->SetPlaytimePlanel->SetActive(false);
            return;
        }
        if (play->EndPlaytimePlanel && play->EndPlaytimePlanel->activeSelf()) {
            // Only hidden, with no resume, because the result screen below belongs to a battle
            // that is over.
            play->EndPlaytimePlanel->SetActive(false);
            return;
        }
    }
    UIController* uiShop = UIController::instance.get();
    if (uiShop && uiShop->isSkillShopShowing()) {
        // Used without a test of its own, so isSkillShopShowing may be true only while skillShop
        // is set. With the information panel open, the first press closes that and the next one
        // the shop.
        TeemoSkillTable* shop = uiShop->skillShop.get();
        if (shop->isInfoShowing()) shop->press_close_info_Teemo();
        else shop->onClickClose1();
        return;
    }
    BattleScreens& screens = BattleScreens::get();
    if (screens.isHeroInfoShowing()) {
        screens.heroInfoPressClose();
        return;
    }
    if (isOptionsShowing()) {
        // Goes through Resume, as hiding the popup alone would leave the battle paused.
        press_popupOptions_Resume();
        return;
    }
    if (UIController* ui = UIController::instance.get()) {
        // True means the result screen has used the press, so nothing further may react to it.
        if (ui->backOnResultScreen()) return;
    }
    // Once the battle is finished, a press that nothing took has no effect.
    if (!battleFinished()) press_Options();
}
