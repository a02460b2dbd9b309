#include "text/TxtTrans.h"

#include "core/Names.h"
#include "platform/Log.h"

void TxtTrans::SetLang(const std::string& langName) {
    qm::Log::info("Set Language: " + langName);
    if (langName == languageName::Vietnamese) setLangVN();
    else if (langName == languageName::Japanese) setLangJapan();
    else setLangEng();  // also Chinese, which has no text set of its own
}

void TxtTrans::setLangEng() { currentLang = languageName::English; }
void TxtTrans::setLangVN() { currentLang = languageName::Vietnamese; }
void TxtTrans::setLangJapan() { currentLang = languageName::Japanese; }
