/*
 * Puts the start screen into the current language by copying TxtTrans fields into its labels and
 * choosing the title art. Start does both steps once, and SetTxtLang::setUIBtnLang repeats them
 * through ins after a choice. Both read TxtTrans as it stands, so its texts and font must be
 * switched before they are called.
 */
#include "text/LanguageStartScene.h"

#include "platform/Application.h"
#include "text/LanguageLabels.h"
#include "text/LanguageName.h"
#include "text/SetTxtLang.h"
#include "text/TxtTrans.h"

namespace lbl = languageLabels;

void LanguageStartScene::Awake() { ins = this; }

void LanguageStartScene::Start() {
    setLanguage();
    setTitleGame();
}

void LanguageStartScene::setLanguage() {
    using T = TxtTrans;
    lbl::captionText(btnPlay, T::b01_Play);
    lbl::captionText(btnShare, T::b02_Share);
    lbl::captionText(btnRate, T::r01_Ratebtn);
    lbl::captionText(btnSoundOn, T::o03_SoundOn);
    lbl::captionText(btnSoundOff, T::o04_SoundOff);
    lbl::captionText(btnLang, T::p06_LangBtnMenu);
    // The blank is added here, because text keeps the value as given and does not trim it.
    lbl::text(textVersion, T::b05_Version + " " + qm::Application::version());
    lbl::captionText(setLangTitle, T::p01_langTitle);
    lbl::captionText(ExitTitle, T::p03_exitTitle);
    lbl::text(ExitContent, T::p04_exitAsk);
    lbl::captionText(ExitCanceltBtn, T::b06_Cancel);
    lbl::captionText(ExitBtnExit, T::p05_exitBtn);
    lbl::text(txtThankRating, T::r05_ThankYouForYourRating);
    // The amount is fixed in the code and joined without a blank: a field of " coins" would give
    // "+5 coins".
    lbl::text(txtThankCoin, "+5" + T::i28_coins);
    lbl::text(w07_ShareToGet3Coins, T::w07_ShareToGet3Coins, true);
    lbl::captionText(t01_PlaytimeBtn, T::t01_Playtime);
    lbl::font(TextPlayFreezeTime);
    lbl::font(textCountDown);

    // Both subtitles are filled whichever art is showing, so setTitleGame can swap the arts
    // without touching texts.
    lbl::text(subtitleEng, T::st01_TitleSubtitle);
    lbl::text(subtitleJapan, T::st01_TitleSubtitle);
    // Each language's name in its own font, whatever the current language:
    // a Vietnamese name set in the Japanese font would lose its letters' look.
    const SetTxtLang* popup = SetTxtLang::ins.get();
    // The order matters: captionText also sets the current language's font, so the label's own
    // font has to be written after it. The handle is tested again because captionText skips an
    // empty one by itself, but the direct write would not.
    const auto ownFont = [](const LabelRef& label, const std::string& text, const std::string& font) {
        lbl::captionText(label, text);
        if (label) label->font = font;
    };
    // The popup's fonts are used when it is registered, otherwise the default keys, so the names
    // can be drawn on a screen without the popup.
    ownFont(langEnglish, T::st02_LangEnglish, popup ? popup->FontEN : T::fontLatin);
    ownFont(langVietnamese, T::st03_LangVietnamese, popup ? popup->FontVN : T::fontLatin);
    ownFont(langJapanese, T::st04_LangJapanese, popup ? popup->FontJP : T::fontJapanese);
    lbl::text(btnPublisher, T::st05_MoreGames);
    lbl::captionText(btnOKGuideShare, T::b03_OK);
    lbl::captionText(btnDoneThankRate, T::b03_OK);
    lbl::captionText(btnCloseLang, T::b04_Close);
    lbl::captionText(btnOpenFolder, T::sp09_OpenFolder);
    lbl::captionText(btnOKShare, T::b03_OK);
    lbl::captionText(btnOKShareFail, T::b03_OK);
}

void LanguageStartScene::setTitleGame() {
    // A code without texts of its own shows English, and so the English art.
    const bool japanese = TxtTrans::currentLang == languageName::Japanese;
    if (TitleJapan) TitleJapan->SetActive(japanese);
    if (TitleEng) TitleEng->SetActive(!japanese);
}
