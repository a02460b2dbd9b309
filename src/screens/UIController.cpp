/*
 * Runs the battle's overlay: HUD counters, pausing and resuming, the win and fail screens, and the
 * hand-off to the defender sheet, the skill shop and the tutorial. Awake registers the object as
 * the battle's screens, so battle code reaches it through that interface. A result screen pauses
 * the game, pays its coins while it is being built, and leaves its later parts to routines that
 * wait in real time. Those routines look at the game's state again when they wake, so the order in
 * which the delays run out matters. GS holds the time state, and KvUserMap the progress that
 * decides adverts and the next scene.
 */
#include "screens/UIController.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "core/GS.h"
#include "core/Names.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "screens/GiftItem.h"
#include "screens/GuideController.h"
#include "screens/HeroInfoTable.h"
#include "screens/TeemoSkillTable.h"
#include "screens/RatePopup.h"
#include "screens/TopbarUIController.h"
#include "battle/skill_timo_controller.h"
#include "storage/KvUserInfo.h"
#include "social/AdsController.h"
#include "social/SharingController.h"
#include "platform/Template.h"
#include "sound/SoundManager.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

using namespace qm;
using Status = GS::TimeStatusValue;

namespace {

// Skips a handle that is not wired, so callers can pass optional panels without checking them.
void show(const Handle<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// A panel switched on under a hidden parent does not count as showing.
bool showing(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

// Without a grid the battle counts as unfinished: frames are still counted and showGame() may
// resume.
bool battleFinished() { return GridController::instance && GridController::instance->isFinishedGame; }

// Pauses and resumes through the top bar when there is one, so its buttons
// always show the state.
void setTimeScale(Status state) {
    if (TopbarUIController::instance) TopbarUIController::instance->setTimeScale(state);
    else GS::setTimeScale(state);
}

// The width is a minimum: 3 gives "03", 120 stays "120".
std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

void UIController::Awake() {
    instance = this;
    BattleScreens::instance = this;
    show(panelStart, true);
}

void UIController::OnDestroy() {
    // Withdraws only its own registration, so a controller that has registered since then keeps
    // its place.
    if (BattleScreens::instance == this) BattleScreens::instance = nullptr;
}

void UIController::Start() {
    // Comes before the report below, which sends typeHeroList.
    GetTypeHeroList();
    SharingController::setAnalystTypeUser("Start", true, typeHeroList, -1);
    // A new battle starts running, whatever the last one was left at.
    GS::isPausingByPressButton = false;
    // The flag cleared just above has to go as well: while it is set, showGame() refuses an
    // unforced resume.
    setTimeScale(Status::PLAYX1);
    StartCoroutine(IE_countFPS());
}

void UIController::Update() {
    if (!battleFinished()) ++numFrame;
    if (txtLives && GridController::instance) {
        // The tree's HP may drop below zero, but the label stops at 0. shownLives_ starts at -1,
        // which the clamp cannot give, so the first update writes the label; after that it is
        // written only on a change.
        const int lives = std::max(GridController::instance->teemoHP, 0);
        if (lives != shownLives_) {
            shownLives_ = lives;
            txtLives->text = std::to_string(lives);
        }
    }
}

void UIController::GetTypeHeroList() {
    // An empty lineup is ruled out first, because all_of is true for an empty range. {40011} and
    // {40011, 40021} read "small"; a third defender or a different id makes it "BIG".
    const std::vector<int>& chosen = HeroManage::Instance().heroList;
    const bool starters = !chosen.empty() && chosen.size() <= 2 &&
                          std::all_of(chosen.begin(), chosen.end(), [](int id) { return id == 40011 || id == 40021; });
    typeHeroList = starters ? "small" : "BIG";
}

// ---- labels ----

std::string UIController::stageText(int current, int max) { return twoDigits(current) + "/" + twoDigits(max); }

void UIController::setTextStage(int current, int max) {
    // Kept even when there is no label, since ShowFailPopup reports this wave.
    numberWaveGenerated = current;
    if (wave) wave->text = stageText(current, max);
}

void UIController::setMushroom(int num) {
    if (txtMushroom) txtMushroom->text = std::to_string(num);
}

void UIController::updateCoinText() {
    const std::string coins = std::to_string(HeroManage::COIN());
    if (nuCoinWin) nuCoinWin->text = coins;
    if (nuCoinFail) nuCoinFail->text = coins;
}

// ---- pause and resume ----

void UIController::pauseGame() {
    // A pause on top of a pause does nothing, so several callers may ask for one.
    if (GS::timeStatus != Status::PAUSE) setTimeScale(Status::PAUSE);
}

void UIController::showGame(bool isForceShow) {
    // Resuming is refused unless the game is paused. It goes back to
    // GS::lastTimeStatusBeforePause, not to a fixed speed.
    if (GS::timeStatus != Status::PAUSE) {
        Log::warning("showGame() but game is not pausing");
        return;
    }
    // Tested before the force flag, so even a forced call cannot restart time under a result
    // screen.
    if (battleFinished()) return;
    // A pause the player made by button holds until a forced call, so closing a panel does not
    // undo it.
    if (GS::isPausingByPressButton && !isForceShow) return;
    setTimeScale(GS::lastTimeStatusBeforePause);
}

// ---- frame rate ----

std::string UIController::fpsBand(int frames, float seconds) {
    // Rounds down to a multiple of 5: 130 frames in 10 seconds give 13, then 10, so "10to15". No
    // elapsed time counts as 0 and reads "00to05"; the clamp makes "65to70" the top band for
    // anything faster.
    int a = seconds > 0 ? static_cast<int>(static_cast<float>(frames) / seconds) : 0;
    a = std::clamp(a, 0, 65);
    const int b = a / 5 * 5;
    return twoDigits(b) + "to" + twoDigits(b + 5);
}

// Reports the frames since the last reset without resetting them, so the end-of-game report covers
// the whole battle after the warm-up, not just the part since the ten-second report.
void UIController::countFPS(bool isEndGame) {
    lastFPSNote = std::string("CountFPS_") + (isEndGame ? "EndGame" : "10s");
    lastFPSValue = fpsBand(numFrame, Time::time() - timeStartMap);
    Log::info(lastFPSNote + " FPS " + lastFPSValue);
    SharingController::setAnalyst1Parameter(lastFPSNote, "FPS", lastFPSValue);
}

Routine UIController::IE_countFPS() {
    co_await seconds(3);
    // The start time and the frame count are reset together, because fpsBand() divides one by the
    // other. The first three seconds are left out of both.
    timeStartMap = Time::time();
    numFrame = 0;
    co_await seconds(10);
    countFPS(false);
}

// ---- the win screen ----

void UIController::ShowWinPopup(int star, int nuCoins, bool showAixiGift) {
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->pause_BGM_Battle();
        sound->p_bravo2();
    }
    GS::checkPlayTimeToResetFreezeTime();
    // Must come before startAdvertCheck(): the check gives up if the game is not paused when its
    // delay ends.
    pauseGame();
    SharingController::setAnalystTypeUser("Win", true, typeHeroList, -1);
    // Moves the progress on at once, so the advert check two seconds later and pressNextMap() both
    // read the map after the one just won.
    KvUserMap::Instance().NextLevel();
    showTextCongratulation();
    showStar(star, 0);
    showGift();
    showGiftCoinsWin(nuCoins);
    show(panelWin, true);
    // The gift comes at 2 seconds and the rating request at 3, so IE_rate() can see an open gift
    // and stand back. press_CloseGiftAixi() then brings the request up.
    if (showAixiGift && panelAixiGift) StartCoroutine(IE_aixiGift(2));
    if (KvUserInfo::IsRatedGame()) show(panelRate, false);
    else if (panelRate) StartCoroutine(IE_rate(3));
    startAdvertCheck(2, false);
    if (BtnNextWin) {
        show(BtnNextWin, false);
        // Next appears at 2.1 seconds, just after the advert check at 2, so the player cannot move
        // on before the check has run.
        StartCoroutine(IE_showAfter(BtnNextWin, 2.1f));
    }
    show(panelGuideShare, false);
}

void UIController::showGift() {
    if (!giftIconSprite || !giftList || !GridController::instance) return;
    const std::vector<GiftModel>& gifts = GridController::instance->listGift;
    // The row shows only when the win gives something.
    show(giftList, !gifts.empty());
    // Each call adds copies to the row and removes none, so it is meant to run once per win.
    for (const GiftModel& gift : gifts) {
        GameObject* entry = Instantiate(giftIconSprite.get(), giftList->transform());
        if (!entry) continue;
        entry->name = "zzGift" + std::to_string(gift.id);
        entry->SetActive(true);
        if (auto* item = entry->GetComponent<GiftItem>()) {
            item->setData(1, gift.sprite);
            item->setDrawn(gift.id);
        }
    }
}

std::optional<bool> UIController::advertFlag(int world, int map, bool isFail) {
    // Outside world 0 the flag is true. In world 0, map 5 gives true for a win and false for a
    // fail, map 1 gives true for a fail and none for a win, and map 0 gives none.
    if (world != 0) return true;
    if (map >= 2) return !isFail;
    if (map == 1 && isFail) return true;
    return std::nullopt;
}

void UIController::startAdvertCheck(float realDelay, bool isFail) { StartCoroutine(IE_advertCheck(realDelay, isFail)); }

Routine UIController::IE_advertCheck(float realDelay, bool isFail) {
    co_await realSeconds(realDelay);
    // The state is read after the wait, so a player who has already resumed or moved on triggers
    // no request.
    if (GS::timeStatus != Status::PAUSE || !AdsController::ins) co_return;
    const KvUserMap& progress = KvUserMap::Instance();
    if (const std::optional<bool> flag = advertFlag(progress.currentWorldLevel, progress.currentMapLevel, isFail))
        AdsController::ins->requestFullAdsAfterTime(*flag);
}

Routine UIController::IE_rate(float realDelay) {
    co_await realSeconds(realDelay);
    // The defender gift's announcement goes first; the request follows its closing.
    if (!showing(panelAixiGift)) show(panelRate, true);
}

Routine UIController::IE_rateNextFrame() {
    co_await nextFrame();
    show(panelRate, true);
}

void UIController::showTextCongratulation() {
    const std::string* lines[] = {&TxtTrans::w08_CongratulationYouWin, &TxtTrans::w09_Win,
                                  &TxtTrans::w10_YouExcellent, &TxtTrans::w11_YouGeneral, &TxtTrans::w12_Glory};
    // Which line cheers the player changes nothing in the battle, so it
    // takes its own draw rather than one of the battle's.
    static std::minstd_rand pickLine{std::random_device{}()};
    const int k = std::clamp(static_cast<int>(std::uniform_real_distribution<float>(0, 1)(pickLine) * 5), 0, 4);
    if (congratulationText) congratulationText->text = *lines[k];
}

void UIController::showStar(int nuStar, int i) {
    // Clears the whole row first; i is the index of the first star to light.
    for (auto& s : iconStar) show(s, false);
    StartCoroutine(activeStar(nuStar, i));
}

Routine UIController::activeStar(int nuStar, int i) {
    // Three stars light at 0, 0.6 and 1.2 seconds. A count above the number of wired icons stops
    // at the last icon.
    for (; i < nuStar && i < static_cast<int>(iconStar.size()); ++i) {
        show(iconStar[static_cast<size_t>(i)], true);
        co_await realSeconds(0.6);
    }
}

void UIController::showGiftCoinsWin(int nuCoins) {
    // A negative amount means no reward: the line is hidden and nothing is paid. Zero still shows
    // the line, with the same ending as 1.
    if (nuCoins < 0) {
        if (nuGiftCoinWin) nuGiftCoinWin->gameObject()->SetActive(false);
    } else {
        if (nuGiftCoinWin) {
            nuGiftCoinWin->gameObject()->SetActive(true);
            nuGiftCoinWin->text = TxtTrans::w17_WinCoinStart + std::to_string(nuCoins) +
                                  (nuCoins < 2 ? TxtTrans::w18_WinCoinEnd1 : TxtTrans::w19_WinCoinEndMany);
        }
        // Paid whether or not the label is wired, and before updateCoinText(), so the total shown
        // includes the reward. A second call would pay again.
        HeroManage::COIN(HeroManage::COIN() + nuCoins);
    }
    updateCoinText();
}

Routine UIController::IE_showAfter(Handle<GameObject> target, float realDelay) {
    co_await realSeconds(realDelay);
    show(target, true);
}

Routine UIController::IE_aixiGift(float realDelay) {
    co_await realSeconds(realDelay);
    show(panelAixiGift, true);
}

void UIController::press_CloseGiftAixi() {
    SoundManager::playButtonCommon();
    show(panelAixiGift, false);
    // The request waits a frame, so it does not open in the same frame in which the gift closes.
    if (!KvUserInfo::IsRatedGame() && panelRate) StartCoroutine(IE_rateNextFrame());
}

void UIController::PressShopFail() {
    SoundManager::playButtonCommon();
    if (skill_timo_controller::instance) skill_timo_controller::instance->showPopupBuySkill();
}

bool UIController::backOnResultScreen() {
    // One press closes one layer, the rating request before the gift. With neither open, a win or
    // fail screen swallows the key and stays.
    if (showing(panelRate)) {
        if (auto* rate = panelRate->GetComponent<RatePopup>()) rate->Close();
        else show(panelRate, false);
        return true;
    }
    if (showing(panelAixiGift)) {
        press_CloseGiftAixi();
        return true;
    }
    return showing(panelWin) || showing(panelFail);
}

void UIController::pressNextMap() {
    // Lifts the result screen's pause before leaving. It goes straight to GS, so the top bar's
    // buttons are not redrawn.
    GS::setTimeScale(Status::PLAYX1);
    SoundManager::playButtonCommon();
    // The win has already made the next map current; past a world's last
    // map (or the game's) the player picks the world again.
    const KvUserMap& progress = KvUserMap::Instance();
    // World 1, map 3 plays on directly; world 1, map 0 means a world was just finished and opens
    // the season scene.
    if (progress.currentWorldLevel != 2 && progress.currentMapLevel != 0) {
        if (GamePlayController::instance) GamePlayController::instance->CheckReloadScenePlay();
        else SceneManager::LoadScene(sceneName::play);
    } else {
        SceneManager::LoadScene(sceneName::season);
    }
}

void UIController::pressCloseWin() {
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(sceneName::index);
}

// ---- the fail screen ----

void UIController::ShowFailPopup(int nuCoins) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->pause_BGM_Battle();
    GS::checkPlayTimeToResetFreezeTime();
    // As on the win screen, the pause precedes the advert check. Progress is not moved, so the
    // check and a replay see the map that was lost.
    pauseGame();
    // A fail sends the wave reached, where a win sends -1.
    SharingController::setAnalystTypeUser("Fail", true, typeHeroList, numberWaveGenerated);
    startAdvertCheck(1, true);
    showGiftCoinsFail(nuCoins);
    if (BtnReplayFail) {
        show(BtnReplayFail, false);
        // Replay appears at 1.2 seconds, after the advert check at 1.
        StartCoroutine(IE_showAfter(BtnReplayFail, 1.2f));
    }
    show(panelFail, true);
}

void UIController::showGiftCoinsFail(int nuCoins) {
    if (nuCoins < 0) {
        if (nuGiftCoinFail) nuGiftCoinFail->gameObject()->SetActive(false);
    } else {
        if (nuGiftCoinFail) {
            nuGiftCoinFail->gameObject()->SetActive(true);
            nuGiftCoinFail->text = TxtTrans::w15_GiftFailCoin + std::to_string(nuCoins) + TxtTrans::w16_failcoin;
        }
        // A fail can pay coins too, under the same rule as a win: a negative amount pays nothing.
        HeroManage::COIN(HeroManage::COIN() + nuCoins);
    }
    updateCoinText();
}

void UIController::pressReplayFail() {
    GS::setTimeScale(Status::PLAYX1);
    SoundManager::playButtonCommon();
    if (GamePlayController::instance) GamePlayController::instance->CheckReloadScenePlay();
    else SceneManager::LoadScene(sceneName::play);
}

void UIController::pressMenuFail() {
    GS::setTimeScale(Status::PLAYX1);
    SoundManager::playButtonCommon();
    SceneManager::LoadScene(sceneName::index);
}

// ---- the defender sheet ----

bool UIController::isHeroInfoShowing() { return heroInfoSheet && heroInfoSheet->isShowing(); }

void UIController::heroInfoPressClose() {
    // The sheet's own close resumes the battle.
    if (isHeroInfoShowing()) heroInfoSheet->pressClose();
}

void UIController::showHeroInfo(int heroId, float buff) {
    if (!heroInfoSheet) return;
    heroInfoSheet->showSheet(heroId, buff, true);
}

// ---- the Mother Tree skill shop ----

void UIController::openSkillShop(std::function<void()> onClose) {
    // With no shop wired the callback runs at once, so a caller that paused for the shop still
    // gets its turn. An empty function is not called, since that would throw.
    if (!skillShop) {
        if (onClose) onClose();
        return;
    }
    // Closing and confirming both give the battle back.
    skillShop->onClickClose = onClose;
    // Both callbacks are replaced on each opening, before the shop is shown, so none is left from
    // an earlier caller.
    skillShop->onCLickOk = onClose;
    skillShop->gameObject()->SetActive(true);
}

void UIController::closeSkillShop() {
    // Only hides the shop; onClose is not called from here.
    if (skillShop) skillShop->gameObject()->SetActive(false);
}

bool UIController::isSkillShopShowing() const { return skillShop && skillShop->gameObject()->activeSelf(); }

// ---- the tutorial ----

namespace {
// Looked up on each call. Without a guide the hooks below do nothing, so the battle can call them
// on any map.
GuideController* guide() { return GuideController::instance.get(); }
}  // namespace

void UIController::guide1Monster2rdWave() {
    if (GuideController* g = guide()) g->guide1Monster2rdWave();
}
void UIController::guide1MonsterAppear() {
    if (GuideController* g = guide()) g->guide1MonsterAppear();
}
void UIController::ShowGuideTeemoSkill() {
    if (GuideController* g = guide()) g->ShowGuideTeemoSkill();
}
void UIController::checkGuideDestroyTree() {
    if (GuideController* g = guide()) g->checkGuideDestroyTree();
}
void UIController::checkGuide6() {
    if (GuideController* g = guide()) g->checkGuide6();
}
void UIController::hideGuidePanelTeemo() {
    if (GuideController* g = guide()) g->hideGuidePanelTeemo();
}
void UIController::checkGuide1() {
    if (GuideController* g = guide()) g->checkGuide1();
}
void UIController::checkGuide3(const GridItemModel& record) {
    if (GuideController* g = guide()) g->checkGuide3(record);
}
void UIController::checkGuide5() {
    if (GuideController* g = guide()) g->checkGuide5();
}
