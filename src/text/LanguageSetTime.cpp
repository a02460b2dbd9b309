/*
 * Copies the play-time panel's texts from TxtTrans, first from Start and again when
 * SetTxtLang::setUIBtnLang reaches the panel through ins.
 */
#include "text/LanguageSetTime.h"

#include "platform/Log.h"
#include "text/LanguageLabels.h"
#include "text/TxtTrans.h"

namespace lbl = languageLabels;

void LanguageSetTime::Awake() { ins = this; }

void LanguageSetTime::Start() { SetLanguage(); }

void LanguageSetTime::SetLanguage() {
    qm::Log::info("LanguageSetTime SetLanguage");
    using T = TxtTrans;
    lbl::text(t04_playTimeTitle, T::t04_playTimeTitle);
    lbl::text(t05_ThisFunction, T::t05_ThisFunction);
    lbl::text(t06_PlaytimeDot, T::t06_PlaytimeDot);
    lbl::text(t07_hour, T::t07_hour);
    // Both minute labels share the one field t08_min.
    lbl::text(t08_minPlay, T::t08_min);
    lbl::text(t08_minFreeze, T::t08_min);
    lbl::text(t09_gameOnlyCheck, T::t09_gameOnlyCheck);
    lbl::text(t10_freezeTime, T::t10_freezeTime);
    lbl::text(t11_AfterPlaytime, T::t11_AfterPlaytime);
    lbl::text(t14_DontAskAgain, T::t14_DontAskAgain);
    // Font only, so a language switch does not overwrite the caption of the current mode.
    lbl::font(t12_IgnoreAndPlay);
    lbl::font(t13_SetAndPlay);
}
