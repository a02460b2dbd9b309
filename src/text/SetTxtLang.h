#pragma once
// The start scene's language popup: three buttons that switch the game's
// language at once, mark the chosen one and refresh the labels already on
// the start screen, so the player sees the choice take effect.
//
// The texts sit below the game's settings and sounds, so what the popup
// needs from them comes in through the hooks below, wired by the start
// scene. Without them (a popup built on its own) a choice only switches
// the text table.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "text/BtnLanguage.h"
#include "text/TxtTrans.h"

class SetTxtLang : public qm::Component {
public:
    static inline qm::Handle<SetTxtLang> ins;

    // Set in the scene: the font of each language, the buttons and their colours.
    std::string FontEN = TxtTrans::fontLatin;
    std::string FontVN = TxtTrans::fontLatin;
    std::string FontJP = TxtTrans::fontJapanese;
    std::vector<qm::Handle<BtnLanguage>> listBtnLang;
    qm::Vector4 colorSelectBG{1, 1, 1, 1};
    qm::Vector4 colorDeselectBG{0.3f, 0.3f, 0.3f, 1};

    // The player's stored language code (it may be one without texts of its own).
    std::function<std::string()> currentLanguage;
    // Stores a chosen code and switches the text table to it.
    std::function<void(const std::string&)> saveLanguage;
    // The common button click.
    std::function<void()> playClick;

    // Registers the popup and sets the font of the stored language.
    void Awake() override;

    // The three language buttons.
    void pressLangEng();
    void pressLangViet();
    void pressLangJP();

    // Marks the button of the current language (none for a code without a
    // button) and refreshes the start screen's labels.
    void setUIBtnLang();
    // The current language's font and line spacing into the text table.
    void setFontStart();

private:
    void pressLang(const char* code);
    std::string language() const;
};
