/*
 * Switches the game's texts by overwriting the static fields that the screens read; labels already
 * filled keep their copies.
 */
#include "text/TxtTrans.h"

#include "text/LanguageName.h"
#include "platform/Log.h"

void TxtTrans::SetLang(const std::string& langName) {
    qm::Log::info("Set Language: " + langName);
    if (langName == languageName::Vietnamese) setLangVN();
    else if (langName == languageName::Japanese) setLangJapan();
    else setLangEng();  // also Chinese, which has no text set of its own
}

void TxtTrans::apply(const Table& table) {
    currentLang = table.code;
    font = table.font;
    lineSpacing = table.lineSpacing;
#define QM_TXTTRANS_COPY(name) name = table.name.text;
    // Expands to one assignment for each listed text, so a name added to the list is copied too.
    QM_TXTTRANS_TEXTS(QM_TXTTRANS_COPY)
#undef QM_TXTTRANS_COPY
}

// The pointers lead to the live fields, so writing through one changes the text that screens copy
// next.
std::vector<std::pair<const char*, std::string*>> TxtTrans::fields() {
    return {
#define QM_TXTTRANS_ENTRY(name) {#name, &name},
        QM_TXTTRANS_TEXTS(QM_TXTTRANS_ENTRY)
#undef QM_TXTTRANS_ENTRY
    };
}
