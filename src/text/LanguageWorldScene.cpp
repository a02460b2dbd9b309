#include "text/LanguageWorldScene.h"

#include "text/LanguageScreenLabels.h"

void LanguageWorldScene::setLanguage() {
    screenLabels::caption(btnSpring, TxtTrans::s01_Spring);
    screenLabels::caption(btnAutumn, TxtTrans::s02_Autumn);
    screenLabels::caption(titleYourFirstGift, TxtTrans::s03_YourFirstGifts);
}
