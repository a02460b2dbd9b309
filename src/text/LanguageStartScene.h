#pragma once
// The start screen's labels in the current language: copied in before the
// screen's first frame and again whenever the language popup switches the
// language, together with the title art of that language.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageStartScene : public qm::Component {
public:
    static inline qm::Handle<LanguageStartScene> ins;

    using LabelRef = qm::Handle<qm::ui::Label>;
    // Set in the scene. Buttons.
    LabelRef btnPlay, btnShare, btnRate, btnSoundOn, btnSoundOff, btnLang;
    // The version line.
    LabelRef textVersion;
    // The language popup's title; the exit popup.
    LabelRef setLangTitle, ExitTitle, ExitContent, ExitCanceltBtn, ExitBtnExit;
    // The thank-you panel after rating; the share hint.
    LabelRef txtThankRating, txtThankCoin, w07_ShareToGet3Coins;
    // The play-time button, and (font only) the play-time display.
    LabelRef t01_PlaytimeBtn, TextPlayFreezeTime, textCountDown;
    // The title art: the Japanese one for Japanese, the English one for
    // every other language.
    qm::Handle<qm::GameObject> TitleJapan, TitleEng;
    // The subtitles under both title arts, the language buttons' names, the
    // publisher's link, the OK buttons of the share hint and the thank-you
    // panel, the language popup's close button and the share popups' buttons.
    LabelRef subtitleEng, subtitleJapan, langEnglish, langVietnamese, langJapanese, btnPublisher, btnOKGuideShare,
        btnDoneThankRate, btnCloseLang, btnOpenFolder, btnOKShare, btnOKShareFail;

    void Awake() override;
    void Start() override;

    void setLanguage();
    void setTitleGame();
};
