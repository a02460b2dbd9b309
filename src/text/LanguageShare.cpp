/*
 * Refreshes the sharing panel from TxtTrans, from Start and again through ins when the language
 * popup switches the language.
 */
#include "text/LanguageShare.h"

#include "text/LanguageLabels.h"
#include "text/TxtTrans.h"

namespace lbl = languageLabels;

void LanguageShare::Awake() { ins = this; }

void LanguageShare::Start() { setLanguage(); }

void LanguageShare::setLanguage() {
    lbl::text(txtFailMess, TxtTrans::sp07_SharingFail, true);
    lbl::font(txtThankSharing, true);
    lbl::font(txtGetCoins, true);
}
