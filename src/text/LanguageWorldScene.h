#pragma once
// The world selection's words: the season cards' names and the first gift's title.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageWorldScene : public qm::Component {
public:
    qm::Handle<qm::ui::Label> btnSpring, btnAutumn, titleYourFirstGift;

    void Start() override { setLanguage(); }
    void setLanguage();
};
