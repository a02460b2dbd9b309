/*
 * Sets the season names and the gift title as captions when Start runs setLanguage.
 */
#include "text/LanguageWorldScene.h"

#include "text/LanguageLabels.h"

void LanguageWorldScene::setLanguage() {
    languageLabels::captionText(btnSpring, TxtTrans::s01_Spring);
    languageLabels::captionText(btnAutumn, TxtTrans::s02_Autumn);
    languageLabels::captionText(titleYourFirstGift, TxtTrans::s03_YourFirstGifts);
}
