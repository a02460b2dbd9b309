#pragma once
// The play scene's screens above the map: the wave counter and the mushroom
// purse, pausing and resuming, the frame-rate report, the win and fail
// screens, and a small defender sheet. It is the battle's BattleScreens
// while its scene is loaded.
//
// Result screens run while the game is paused, so their delays count real
// seconds; the frame-rate measurement counts game seconds.
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleScreens.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"
#include "platform/ui/Label.h"

class HeroInfoTable;
class TeemoSkillTable;

class UIController : public qm::Component, public BattleScreens {
public:
    static inline qm::Handle<UIController> instance;

    // ---- wired in the scene (any may be none) ----
    qm::Handle<qm::ui::Label> txtMushroom;
    qm::Handle<qm::ui::Label> wave;
    // The Mother Tree's lives, also on the HUD (the tree carries its own counter).
    qm::Handle<qm::ui::Label> txtLives;
    qm::Handle<qm::GameObject> panelWin, panelFail, panelStart;
    // The win screen's stars, in order.
    std::vector<qm::Handle<qm::GameObject>> iconStar;
    qm::Handle<qm::GameObject> BtnReplayFail, BtnNextWin;
    // The first map's defender gift, announced on the win screen.
    qm::Handle<qm::GameObject> panelAixiGift;
    // The rating request of the win screen (it carries a RatePopup).
    qm::Handle<qm::GameObject> panelRate;
    // The hint pointing at the win screen's share button.
    qm::Handle<qm::GameObject> panelGuideShare;
    // One gift entry (it carries a GiftItem), copied into giftList per gift.
    qm::Handle<qm::GameObject> giftIconSprite, giftList;
    qm::Handle<qm::ui::Label> nuCoinWin, nuCoinFail;
    qm::Handle<qm::ui::Label> congratulationText;
    qm::Handle<qm::ui::Label> nuGiftCoinWin, nuGiftCoinFail;
    // The defender information sheet and the Mother Tree skill shop, over the battle.
    qm::Handle<HeroInfoTable> heroInfoSheet;
    qm::Handle<TeemoSkillTable> skillShop;

    // ---- state ----
    // The lineup kind the analytics send: "small" for the starter defenders alone.
    std::string typeHeroList;
    float timeStartMap = 0;
    int numFrame = 0;
    int numberWaveGenerated = 0;
    // The last frame-rate report ("CountFPS_10s" / "CountFPS_EndGame" and its band).
    std::string lastFPSNote, lastFPSValue;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- what the battle calls ----
    void setTextStage(int current, int max) override;
    void setMushroom(int num) override;
    void countFPS(bool isEndGame) override;
    void ShowWinPopup(int star, int nuCoins, bool showAixiGift) override;
    void ShowFailPopup(int nuCoins) override;
    void pauseGame() override;
    void showGame(bool isForceShow) override;
    void updateCoinText() override;
    bool isHeroInfoShowing() override;
    void heroInfoPressClose() override;
    void showHeroInfo(int heroId, float buff) override;
    void openSkillShop(std::function<void()> onClose) override;
    void closeSkillShop() override;
    bool isSkillShopShowing() const;
    // The tutorial's hooks, handed to the battle's GuideController.
    void guide1Monster2rdWave() override;
    void guide1MonsterAppear() override;
    void ShowGuideTeemoSkill() override;
    void checkGuideDestroyTree() override;
    void checkGuide6() override;
    void hideGuidePanelTeemo() override;
    void checkGuide1() override;
    void checkGuide3(const GridItemModel& record) override;
    void checkGuide5() override;

    // ---- the result screens ----
    void showStar(int nuStar, int i);
    void showTextCongratulation();
    void showGift();
    void showGiftCoinsWin(int nuCoins);
    void showGiftCoinsFail(int nuCoins);
    void pressNextMap();
    void pressCloseWin();
    void pressReplayFail();
    void pressMenuFail();
    void press_CloseGiftAixi();
    // The fail screen's way to the Mother Tree skill shop.
    void PressShopFail();
    // The Back key over a result screen: closes the rating request or the
    // gift announcement on it. True when a result screen is up (the key
    // then goes no further: the result screens lead out by their buttons).
    bool backOnResultScreen();

    // The full-screen advert check: `realDelay` seconds later, and only if
    // the game is still paused then, the advert scheduler is asked.
    void startAdvertCheck(float realDelay, bool isFail);
    // What the check asks the scheduler on a map: none (nothing asked), or
    // the flag it passes. Nothing on the tutorial's first map, only a fail on
    // the second, then every pause and result.
    static std::optional<bool> advertFlag(int world, int map, bool isFail);

    // "small" when only the starter defenders 40011 and 40021 are chosen, else "BIG".
    void GetTypeHeroList();
    // The frame-rate band of a measurement: 58 frames a second read "55to60".
    static std::string fpsBand(int numFrame, float seconds);
    // The wave counter's text: wave 3 of 12 reads "03/12".
    static std::string stageText(int current, int max);

private:
    int shownLives_ = -1;
    qm::Routine activeStar(int nuStar, int i);
    qm::Routine IE_countFPS();
    qm::Routine IE_showAfter(qm::Handle<qm::GameObject> target, float realDelay);
    qm::Routine IE_aixiGift(float realDelay);
    qm::Routine IE_rate(float realDelay);
    qm::Routine IE_advertCheck(float realDelay, bool isFail);
    qm::Routine IE_rateNextFrame();
};
