/*
 * Sets the sheet's words at Start, wrapping two headings in yellow colour tags; labels in fontOnly
 * get the font without new text.
 */
#include "text/LanguageHeroInfo.h"

#include "text/LanguageLabels.h"

using namespace languageLabels;

void LanguageHeroInfo::setLanguage() {
    text(Level, TxtTrans::d02_Level);
    captionText(btnCloseInfo, TxtTrans::b04_Close);
    text(txtNormalAttack, "<color=yellow>" + TxtTrans::d43_normalAttack + "</color>");
    text(txtDSkill, "<color=yellow>" + TxtTrans::d44_skill + "</color>");
    for (const auto& label : fontOnly) font(label);
}
