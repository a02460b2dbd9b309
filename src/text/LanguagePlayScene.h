#pragma once
// The battle screen's labels in the current language, copied in before the
// screen's first frame: the rating request, the win and fail screens, the
// first win's defender gift, the options popup, the share error panel and
// (while the tutorial has not been played) the tutorial's panels. Controls
// that only take the language's font are listed apart. A label the screen
// does not have (an empty handle) is left alone.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguagePlayScene : public qm::Component {
public:
    using LabelRef = qm::Handle<qm::ui::Label>;

    // ---- the tutorial's panels ----
    LabelRef g00_Next1, g00_Next2, g00_Next3, g05_Wait3Sec, g06_EnemyAppear, g07_MotherTreeHere, g14_ChangeSpeed,
        g15_PlayPause, g16_CrystalGained, g17_Attackwaves, g18_Drag2Zoom, g19_Drag2Rotate, g20_ContinuePlaying,
        g21_UseMotherSkill;
    LabelRef g_TextGuidePress;  // font and spacing only

    // ---- the battle's screens ----
    // The win screen's rating request and the options popup's rate button.
    LabelRef btnRateGame, btnDoLater, btnRateGameOptions, txtIfYouLikeRate, txtGiftRating;
    // The result screens, the defender gift and the share hint.
    LabelRef w01_Victory, w02_Fail, w03_GiftDefender, w04_Congratulation, w05_GiftsForYourVictory,
        w06_ShareGet2Coins, btnNextWin, w13_BuyMoreSkills, w14_Replace;
    // The options popup.
    LabelRef o01_Resume, o02_ReplayMap, o05_Menu, o07_Options, btn_MotherSkill;
    // The share error panel.
    LabelRef r07_ErrorShare, sp06_SharingInternetProblem, btnHide;
    // Font only: their texts are set by the screens as they change.
    LabelRef txtFailGiftCoin, txtWinGiftCoin, w12_Glory, o06_Sound, MapTopBar, CrystalsTopBar, WavesTopBar;
    // The title art of the language (kept for a title on the battle screen).
    qm::Handle<qm::GameObject> TitleJapan, TitleEng;

    // Whether the tutorial is still ahead of the player (set by the scene,
    // which knows the tutorial's step): only then are its panels filled.
    bool tutorialAhead = false;

    void Start() override;

    void setLanguageGuide();
    void setLanguagePlayScene();
    void setTitleGame();

    // The defender given for the first victory, named after the gift line.
    static constexpr const char* kGiftDefenderName = "Hapai";
};
