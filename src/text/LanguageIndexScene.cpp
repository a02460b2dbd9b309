/*
 * Copies the current words from TxtTrans into the board's labels at Start; calling setLanguage
 * again refreshes them. The season title gets only its font, so its text is left alone.
 */
#include "text/LanguageIndexScene.h"

#include "text/LanguageLabels.h"

using namespace languageLabels;

void LanguageIndexScene::setLanguage() {
    text(g01_WelcomeGuide, TxtTrans::g01_WelcomeGuide, true);
    text(g02_HeihaIs, TxtTrans::g02_HeihaIs, true);
    text(g03_Choose5Defenders, TxtTrans::g03_Choose5Defenders, true);
    text(g04_UseMotherTree, TxtTrans::g04_UseMotherTree, true);
    text(d01_SelectedDefenders, TxtTrans::d01_SelectedDefenders);
    text(d31_SelectDefenders, TxtTrans::d31_SelectDefenders);
    captionText(BtnOKHeroSelect, TxtTrans::g001_NextLine);
    font(s04_Season);
}
