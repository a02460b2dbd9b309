#pragma once
// The defender sheet's words: its headings and close button; the sheet's
// numbers take the language's font from here and their texts from the sheet.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageHeroInfo : public qm::Component {
public:
    qm::Handle<qm::ui::Label> Level, btnCloseInfo, txtNormalAttack, txtDSkill;
    // Font only: every line of numbers on the sheet.
    std::vector<qm::Handle<qm::ui::Label>> fontOnly;

    void Start() override { setLanguage(); }
    void setLanguage();
};
