/*
 * Runs the rating request: a press on Rate checks the connection, pays the reward through the
 * rating functions, opens the store page and swaps the buttons so that only Close is left. The
 * thanks follow a moment later from a coroutine, and both Rate and Close may bring up the share
 * hint.
 */
#include "screens/RatePopup.h"

#include "screens/Rating.h"

#include "core/GS.h"
#include "core/Links.h"
#include "screens/PopupAlert.h"
#include "screens/UIController.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "text/TxtTrans.h"

using namespace qm;

namespace {
void show(const Handle<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void RatePopup::Start() {
    show(CloseButton, false);
    show(RateButton, true);
    show(RemindButton, true);
}

void RatePopup::Rate() {
    // Without a connection the error box is already open by now, and the popup keeps its buttons
    // for another try.
    if (!rating::clickAndCheckConnection()) return;
    // The popup is only offered while the game is not rated; a second press
    // (or one from another screen first) pays nothing.
    rating::markRatedAndPay();
    StartCoroutine(IE_thank());
    Links::openStorePage();
    checkShowPopupGuideShare();
    show(CloseButton, true);
    show(RateButton, false);
    show(RemindButton, false);
    if (UIController::instance) UIController::instance->updateCoinText();
}

Routine RatePopup::IE_thank() {
    co_await realSeconds(0.2);
    if (textRate) textRate->text = TxtTrans::r05_ThankYouForYourRating;
    if (textPlusCoin) textPlusCoin->text = TxtTrans::r04_GiftForRating;
}

void RatePopup::Close() {
    SoundManager::playButtonCommon();
    checkShowPopupGuideShare();
    gameObject()->SetActive(false);
}

// The hint needs guideShare to be 0 and the win panel to be visible, so a popup used elsewhere
// shows none.
void RatePopup::checkShowPopupGuideShare() {
    UIController* ui = UIController::instance.get();
    if (GS::guideShare != 0 || !ui) return;
    if (ui->panelWin && ui->panelWin->activeInHierarchy()) show(ui->panelGuideShare, true);
}
