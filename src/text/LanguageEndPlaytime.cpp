/*
 * Fills the panel's two labels when it starts.
 */
#include "text/LanguageEndPlaytime.h"

#include "text/LanguageLabels.h"
#include "text/TxtTrans.h"

namespace lbl = languageLabels;

void LanguageEndPlaytime::Awake() { ins = this; }

void LanguageEndPlaytime::OnDestroy() {
    // Another instance may have taken ins since, so only this one's own entry is cleared.
    if (ins.get() == this) ins = nullptr;
}

void LanguageEndPlaytime::Start() { SetLanguage(); }

void LanguageEndPlaytime::SetLanguage() {
    lbl::text(t02_endTimeTitle, TxtTrans::t02_endTimeTitle);
    lbl::text(t03_endMessage, TxtTrans::t03_endMessage, true);
}
