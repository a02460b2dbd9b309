/*
 * Captures the screen, passes the picture to the share sheet, pays coins for a share and reports
 * analytics events. A share runs from afterpressBtnShare through the IE_capture coroutine to
 * onShareResult, which opens either the failure popup or, by way of after_Share_success, the
 * thank-you popup. The outcome is kept in lastOutcome_ because the popup and its folder button
 * read the saved path from it later. Closing either popup goes through hide, which asks for the
 * banner again. The static analytics methods need no instance, and each writes to the log or to
 * the service, never to both.
 */
#include "social/SharingController.h"

#include <cstdlib>
#include <string_view>

#include "battle/GridController.h"
#include "core/GS.h"
#include "social/AdsController.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

using namespace qm;

void SharingController::Awake() { ins = this; }

void SharingController::OnDestroy() {
    // Another controller may already have put itself in ins, so only the current holder clears it.
    if (ins.get() == this) ins = nullptr;
}

void SharingController::Start() {
    GS::ensureLoaded();
    const KvUserMap& progress = KvUserMap::Instance();
    // Copied once here and not read again at reward time, so the progress must already name the
    // battle's map when the scene starts.
    battleWorld_ = progress.currentWorldLevel;
    battleMap_ = progress.currentMapLevel;
}

// The grid controller's existence stands for the battle scene; it decides which reward, thank-you
// text and callback apply.
bool SharingController::inBattle() const { return GridController::instance != nullptr; }

void SharingController::afterpressBtnShare(bool isWinShare) {
    if (!GS::InternetStatus()) {
        if (showMessageBox) showMessageBox(TxtTrans::r07_Error, TxtTrans::sp06_SharingInternetProblem);
        return;
    }
    // The banner would be in the picture.
    if (qm::Ads::service().isInitialized()) qm::Ads::service().hideBanner();
    // Only the title's side is told here, and before the capture starts, so whatever the callback
    // closes is gone from the picture.
    if (!inBattle() && onShareStarting) onShareStarting();
    StartCoroutine(IE_capture(isWinShare));
}

Routine SharingController::IE_capture(bool isWinShare) {
    // The wait lets the current frame finish, so the capture comes after the banner and the hint
    // were taken away.
    co_await endOfFrame();
    const std::string file = Application::temporaryCachePath() + "/" + kScreenshotName;
    if (!ScreenCapture::writePng(file)) {
        // Nothing could be captured (no window): the same as a share the player cancelled.
        onShareResult({ShareResult::NotShared, "", ""}, isWinShare);
        co_return;
    }
    // The sheet may answer after this scene is gone. The handle then tests false and the answer is
    // dropped, where a bare this would dangle.
    Handle<SharingController> self(this);
    ShareSheet::service().share({file, TxtTrans::sp01_ACoolGame, TxtTrans::sp02_ArrangeForestElvesProtect},
                                [self, isWinShare](const ShareOutcome& outcome) {
                                    if (self) self->onShareResult(outcome, isWinShare);
                                });
}

void SharingController::onShareResult(const ShareOutcome& outcome, bool isWinShare) {
    // Stored before anything else, because after_Share_success takes the saved path from here and
    // not from a parameter.
    lastOutcome_ = outcome;
    if (GS::isDebug)
        Log::info("Sharing: Share result: " + shareResultName(outcome.result) + ", selected app: " + outcome.app);
    if (outcome.result == ShareResult::NotShared) {
        setAnalystShare("Sharing_Fail", outcome.app);
        if (popupShareFail) popupShareFail->SetActive(true);
        return;
    }
    // Every answer but NotShared counts as a success and can pay; only the event name below tells
    // Shared from the rest.
    after_Share_success(isWinShare);
    setAnalystShare(outcome.result == ShareResult::Shared ? "Sharing_Success_Shared" : "Sharing_Success_Unknown",
                    outcome.app);
}

void SharingController::after_Share_success(bool /*isWinShare*/) {
    if (popupShareResult) popupShareResult->SetActive(true);
    std::string line;
    if (!inBattle()) {
        if (textSharing) textSharing->text = TxtTrans::sp03_ThankShareGame;
        // The title's reward hangs on a single flag: 1 means already paid. Otherwise the purse is
        // read and written back as a new total, so 10 coins become 13, and the flag is set so that
        // the next share shows dashes.
        if (GS::shareMenu == 1) {
            line = threeDash;
        } else {
            line = onePlus + " 3" + TxtTrans::i28_coins;
            HeroManage::COIN(HeroManage::COIN() + 3);
            GS::setShareMennu();
        }
    } else {
        if (textSharing) textSharing->text = TxtTrans::sp04_ThankShareScene;
        // The map the battle was played on: after a win the progress may
        // already point at the next map (or the next world), but the reward
        // belongs to the map just won.
        if (GS::checkShareThisMap(battleWorld_, battleMap_)) {
            line = threeDash;
        } else {
            line = onePlus + " 2" + TxtTrans::i28_coins;
            HeroManage::COIN(HeroManage::COIN() + 2);
            // Marks this world and map as paid. Without it, the check above would let the same map
            // pay 2 coins again on the next share.
            GS::setShareThisMap(battleWorld_, battleMap_);
        }
    }
    if (plusCoinText) plusCoinText->text = line;
    // With no saved path both the line and the folder button are cleared, so nothing remains from
    // an earlier share that did save a file.
    if (textSavedTo) textSavedTo->text = lastOutcome_.savedPath.empty() ? std::string()
                                                                        : TxtTrans::sp08_SavedTo + lastOutcome_.savedPath;
    if (btnOpenFolder) btnOpenFolder->SetActive(!lastOutcome_.savedPath.empty());
    SoundManager::playButtonCommon();
}

// The label's own text is the state. A reward line such as "+ 3" and the coin word stays as it is,
// the dashes turn into the explanation, and any other text turns back into dashes, so repeated
// presses switch between the last two. The explanation must therefore not begin with onePlus.
void SharingController::pressPlusCoin() {
    if (!plusCoinText) return;
    const std::string& now = plusCoinText->text;
    if (now == threeDash) {
        SoundManager::playButtonCommon();
        plusCoinText->text = TxtTrans::sp05_YouSharedThisContentBefore;
    } else if (!now.starts_with(onePlus)) {
        SoundManager::playButtonCommon();
        plusCoinText->text = threeDash;
    }
}

void SharingController::pressOpenFolder() {
    SoundManager::playButtonCommon();
    if (lastOutcome_.savedPath.empty()) return;
    // Cuts the file name off at the last slash: "/a/b/c.png" gives "/a/b". A path without a slash
    // is passed on whole, because find_last_of then returns npos.
    const std::string folder = lastOutcome_.savedPath.substr(0, lastOutcome_.savedPath.find_last_of('/'));
    Application::OpenFolder(folder);
}

void SharingController::hide(Handle<GameObject>& popup) {
    SoundManager::playButtonCommon();
    if (inBattle() && onSharePopupClosed) onSharePopupClosed();
    if (popup) popup->SetActive(false);
    // Undoes the hideBanner of afterpressBtnShare, though the first map still keeps its banner
    // hidden. A scene without an advert controller skips this.
    if (AdsController::ins) AdsController::ins->checkAndShowBannerAdsNow();
}

void SharingController::pressOKSharePopup() { hide(popupShareResult); }
void SharingController::pressBtnOKFail() { hide(popupShareFail); }

// ---- analytics ----

bool SharingController::onlyLogsEvents() {
    // getenv gives null when the variable is unset, and a string_view must not be built from null,
    // hence the test first. The match is exact, so "LOG" or "1" still sends events to the service.
    const char* v = std::getenv("QUILLMERE_ANALYTICS");
    return v && std::string_view(v) == "log";
}

// Puts the level into the event name itself: with level string "12", "Win" becomes "Win_L_12".
std::string SharingController::getAnalystString(const std::string& noteSt, bool isAddLevel) {
    return isAddLevel ? noteSt + "_L_" + GS::getLevelNumberString() : noteSt;
}

void SharingController::setAnalystNormal(const std::string& noteSt, bool isAddLevel) {
    const std::string name = getAnalystString(noteSt, isAddLevel);
    if (onlyLogsEvents()) {
        Log::info("setAnalystNormal: " + name);
        return;
    }
    Analytics::service().logEvent(name, {});
}

void SharingController::setAnalystBuyingItem(const std::string& noteSt) {
    const std::string level = GS::getLevelNumberString();
    if (onlyLogsEvents()) {
        Log::info("setAnalystBuyingItem: " + noteSt + "; Level: " + level);
        return;
    }
    Analytics::service().logEvent(noteSt, {{"Level", level}});
}

// Here the level travels as a parameter, so the event name stays the same on every level; platform
// is the app the share sheet reported.
void SharingController::setAnalystShare(const std::string& noteSt, const std::string& platform) {
    const std::string level = GS::getLevelNumberString();
    if (onlyLogsEvents()) {
        Log::info("setAnalystLevelInside: " + noteSt + "; Level: " + level);
        return;
    }
    Analytics::service().logEvent(noteSt, {{"Level", level}, {"Platform", platform}});
}

void SharingController::setAnalystTypeUser(const std::string& noteSt, bool isAddLevel, const std::string& typeUser,
                                           int numWaveFail) {
    const std::string name = getAnalystString(noteSt, isAddLevel);
    if (onlyLogsEvents()) {
        std::string line = "setAnalystTypeUser: " + name + "; typeUser: " + typeUser;
        // -1 means no wave applies and leaves the number out of the event; 0 is a real value and
        // is sent.
        if (numWaveFail != -1) line += "; numWaveFail: " + std::to_string(numWaveFail);
        Log::info(line);
        return;
    }
    AnalyticsParams params{{"Type", typeUser}};
    if (numWaveFail != -1) params["WavePlayed"] = std::to_string(numWaveFail);
    Analytics::service().logEvent(name, params);
}

void SharingController::setAnalyst1Parameter(const std::string& noteSt, const std::string& paraName1,
                                             const std::string& paraValue1) {
    if (onlyLogsEvents()) {
        Log::info("setAnalystParameter: " + noteSt + "; {" + paraName1 + ":" + paraValue1 + "}");
        return;
    }
    Analytics::service().logEvent(noteSt, {{paraName1, paraValue1}});
}

void SharingController::setAnalyst2Parameter(const std::string& noteSt, const std::string& paraName1,
                                             const std::string& paraValue1, const std::string& paraName2,
                                             const std::string& paraValue2) {
    if (onlyLogsEvents()) {
        Log::info("setAnalystParameter: " + noteSt + "; {" + paraName1 + ":" + paraValue1 + "}, {" + paraName2 + ":" +
                  paraValue2 + "}");
        return;
    }
    Analytics::service().logEvent(noteSt, {{paraName1, paraValue1}, {paraName2, paraValue2}});
}
