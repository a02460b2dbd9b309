#pragma once
// The map board's words: the tutorial's welcome lines, the defender table's
// headings and its button, and the title's font.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageIndexScene : public qm::Component {
public:
    qm::Handle<qm::ui::Label> g01_WelcomeGuide, g02_HeihaIs, g03_Choose5Defenders, g04_UseMotherTree,
        d01_SelectedDefenders, d31_SelectDefenders, BtnOKHeroSelect;
    // Font only.
    qm::Handle<qm::ui::Label> s04_Season;

    void Start() override { setLanguage(); }
    void setLanguage();
};
