/*
 * Carries a language choice from the button to the screen: click sound, switch of the text table,
 * font and line spacing, then the button marks and labels. The labels copy what TxtTrans holds at
 * that moment, so the refresh has to come last. Awake does only the font step.
 */
#include "text/SetTxtLang.h"

#include "platform/Log.h"
#include "text/LanguageName.h"
#include "text/LanguageSetTime.h"
#include "text/LanguageShare.h"
#include "text/LanguageStartScene.h"

void SetTxtLang::Awake() {
    ins = this;
    setFontStart();
}

std::string SetTxtLang::language() const {
    // The stored code can differ from the table's: for "CN" the hook may return "CN" while
    // currentLang is "EN".
    return currentLanguage ? currentLanguage() : TxtTrans::currentLang;
}

void SetTxtLang::setFontStart() {
    const std::string code = language();
    if (code == languageName::Vietnamese) {
        TxtTrans::font = FontVN;
        TxtTrans::lineSpacing = 1.0f;
    } else if (code == languageName::Japanese) {
        TxtTrans::font = FontJP;
        TxtTrans::lineSpacing = 1.2f;
    } else {
        TxtTrans::font = FontEN;
        TxtTrans::lineSpacing = 1.0f;
    }
}

void SetTxtLang::pressLangEng() { pressLang(languageName::English); }
void SetTxtLang::pressLangViet() { pressLang(languageName::Vietnamese); }
void SetTxtLang::pressLangJP() { pressLang(languageName::Japanese); }

void SetTxtLang::pressLang(const char* code) {
    if (playClick) playClick();
    if (saveLanguage) saveLanguage(code);
    else TxtTrans::SetLang(code);
    // Must follow the switch, since TxtTrans::apply writes the table's own font and spacing over
    // the popup's.
    setFontStart();
    setUIBtnLang();
}

void SetTxtLang::setUIBtnLang() {
    const std::string code = language();
    // Every button is visited, so the earlier choice loses its mark in the same pass.
    for (const qm::Handle<BtnLanguage>& b : listBtnLang) {
        BtnLanguage* button = b.get();
        if (!button) continue;
        if (button->langName == code) {
            button->setSelect(colorSelectBG);
            qm::Log::info("Set Btn Sel " + code);
        } else {
            button->setDeSelect(colorDeselectBG);
        }
    }
    if (LanguageStartScene* start = LanguageStartScene::ins.get()) {
        start->setLanguage();
        start->setTitleGame();
    }
    if (LanguageShare* share = LanguageShare::ins.get()) share->setLanguage();
    if (LanguageSetTime* setTime = LanguageSetTime::ins.get()) setTime->SetLanguage();
}
