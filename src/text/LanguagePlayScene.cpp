/*
 * Fills the battle screen's labels from TxtTrans in one pass when Start runs. Words on buttons and
 * headings go through caption, sentences through text, and labels whose wording changes during
 * play through font, which leaves their text alone. The tutorial's panels are a separate step that
 * depends on tutorialAhead. The labels hold copies, so a later language change shows only after
 * these methods run again.
 */
#include "text/LanguagePlayScene.h"

#include <string>

#include "text/LanguageLabels.h"
#include "text/LanguageName.h"
#include "text/TxtTrans.h"

namespace {

using languageLabels::font;
using languageLabels::text;

// Writes to a label, unlike languageLabels::caption, which only turns one string into another.
void caption(const qm::Handle<qm::ui::Label>& label, const std::string& value) {
    languageLabels::captionText(label, value);
}

} // namespace

void LanguagePlayScene::Start() {
    // The flag is read once, here, so it has to be set before Start; setting it later fills
    // nothing by itself.
    if (tutorialAhead) setLanguageGuide();
    setLanguagePlayScene();
}

void LanguagePlayScene::setLanguageGuide() {
    using T = TxtTrans;
    // The list holds pointers so that the handles are used in place and not copied.
    for (const LabelRef* next : {&g00_Next1, &g00_Next2, &g00_Next3}) caption(*next, T::g001_NextLine);
    text(g05_Wait3Sec, T::g05_Wait3Sec);
    text(g06_EnemyAppear, T::g06_EnemyAppear, true);
    text(g07_MotherTreeHere, T::g07_MotherTreeHere, true);
    text(g14_ChangeSpeed, T::g14_ChangeSpeed);
    text(g15_PlayPause, T::g15_PlayPause);
    text(g16_CrystalGained, T::g16_CrystalGained);
    text(g17_Attackwaves, T::g17_Attackwaves);
    text(g18_Drag2Zoom, T::g18_Drag2Zoom, true);
    text(g19_Drag2Rotate, T::g19_Drag2Rotate, true);
    text(g20_ContinuePlaying, T::g20_ContinuePlaying);
    text(g21_UseMotherSkill, T::g21_UseMotherSkill, true);
    font(g_TextGuidePress, true);
}

void LanguagePlayScene::setLanguagePlayScene() {
    using T = TxtTrans;
    caption(btnRateGame, T::r01_Ratebtn);
    caption(btnDoLater, T::r02_IDoItlater);
    caption(btnRateGameOptions, T::r01_Ratebtn);
    text(txtIfYouLikeRate, T::r03_RateGameHighStar, true);
    text(txtGiftRating, T::r04_GiftForRating);
    caption(w01_Victory, T::w01_Victory);
    caption(w02_Fail, T::w02_Fail);
    // The name follows the gift line directly, so a blank before "Hapai" has to be at the end of
    // the table's text.
    text(w03_GiftDefender, T::w03_GiftDefender + kGiftDefenderName);
    text(w04_Congratulation, T::w04_Congratulation, true);
    text(w05_GiftsForYourVictory, T::w05_GiftsForYourVictory, true);
    text(w06_ShareGet2Coins, T::w06_ShareGet2Coins, true);
    caption(btnNextWin, T::g001_NextLine);
    caption(w13_BuyMoreSkills, T::w13_BuyMoreSkills);
    // The label and its field differ in name here: w14_Replace shows w14_Replay.
    caption(w14_Replace, T::w14_Replay);
    caption(o01_Resume, T::o01_Resume);
    caption(o02_ReplayMap, T::o02_ReplayMap);
    caption(o05_Menu, T::o05_Menu);
    caption(o07_Options, T::o07_Options);
    caption(btn_MotherSkill, T::o08_MotherSkill);
    caption(r07_ErrorShare, T::r07_Error);
    text(sp06_SharingInternetProblem, T::sp06_SharingInternetProblem, true);
    caption(btnHide, T::s06_Hide);
    for (const LabelRef* only : {&txtFailGiftCoin, &txtWinGiftCoin, &w12_Glory, &o06_Sound, &MapTopBar,
                                 &CrystalsTopBar, &WavesTopBar})
        font(*only);
}

void LanguagePlayScene::setTitleGame() {
    // A code without texts of its own shows English, and so the English art.
    const bool japanese = TxtTrans::currentLang == languageName::Japanese;
    // One flag drives both arts, so they are never both switched on: "JP" shows TitleJapan, while
    // "EN", "VN" or a still empty code shows TitleEng. Either object may be absent.
    if (TitleJapan) TitleJapan->SetActive(japanese);
    if (TitleEng) TitleEng->SetActive(!japanese);
}
