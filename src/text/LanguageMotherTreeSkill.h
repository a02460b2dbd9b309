#pragma once
// The Mother Tree skill shop's words: the skills' names, their descriptions
// with their strengths on the information panel, and the "You're having"
// labels beside the counts.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class LanguageMotherTreeSkill : public qm::Component {
public:
    qm::Handle<qm::ui::Label> mo1_Information, mo2_PlusOneAllSkillsInfo, mo3_LightningInfo, mo5_PosionInfo,
        m07_StormInfo, m08_BlueBuffInfo, m09_ShieldInfo, sm01_SelectSkills, sm05_Information, sm08_PlusOneAllSkill,
        sm09_Lighting, sm10_Poison, sm11_Storm, sm12_BlueBuff, sm13_Shield, youHad1, youHad2, youHad3, youHad4,
        youHad5;
    // Font only: the counts.
    qm::Handle<qm::ui::Label> num1, num2, num3, num4, num5;

    void Start() override { setLanguage(); }
    void setLanguage();
};
