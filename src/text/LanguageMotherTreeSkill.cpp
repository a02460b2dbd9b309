/*
 * Builds the skill shop's wording from the TxtTrans fields and copies it into the labels. On the
 * information panel a description is joined to its skill's coloured name first, while the shop's
 * own labels take a field as it is. The result is a copy, so the fields must be filled before
 * Start runs setLanguage.
 */
#include "text/LanguageMotherTreeSkill.h"

#include "text/LanguageLabels.h"

using namespace languageLabels;

namespace {
// A skill's name in the panel's brown, then what it does.
std::string described(const std::string& name, const std::string& info) {
    // No blank is added between the two parts: "A" and " b" give "<color=#673305>A</color> b", so
    // the gap has to come from the table.
    return "<color=#673305>" + name + "</color>" + info;
}
} // namespace

void LanguageMotherTreeSkill::setLanguage() {
    text(mo1_Information, TxtTrans::mo1_Information);
    text(mo2_PlusOneAllSkillsInfo, described(TxtTrans::sm08_Plus_One_All_Skill, TxtTrans::mo2_PlusOneAllSkillsInfo),
         true);
    // The strength goes on a line of its own, indented by two tabs.
    text(mo3_LightningInfo,
         described(TxtTrans::sm09_Lighting, TxtTrans::mo3_LightningInfo) + "\n\t\t" + TxtTrans::m04_LightningStrength);
    text(mo5_PosionInfo,
         described(TxtTrans::sm10_Poison, TxtTrans::mo5_PosionInfo) + "\n\t\t" + TxtTrans::m06_PosionStrength);
    text(m07_StormInfo, described(TxtTrans::sm11_Storm, TxtTrans::m07_StormInfo), true);
    text(m08_BlueBuffInfo, described(TxtTrans::sm12_BlueBuff, TxtTrans::m08_BlueBuffInfo), true);
    text(m09_ShieldInfo, described(TxtTrans::sm13_Shield, TxtTrans::m09_ShieldInfo), true);
    text(sm01_SelectSkills, TxtTrans::sm01_SelectSkills);
    text(sm05_Information, TxtTrans::sm05_Information);
    // This label takes sm081, while the panel's heading above uses sm08_Plus_One_All_Skill.
    text(sm08_PlusOneAllSkill, TxtTrans::sm081_PlusOneAllSkill, true);
    text(sm09_Lighting, TxtTrans::sm09_Lighting);
    text(sm10_Poison, TxtTrans::sm10_Poison);
    text(sm11_Storm, TxtTrans::sm11_Storm);
    text(sm12_BlueBuff, TxtTrans::sm12_BlueBuff);
    text(sm13_Shield, TxtTrans::sm13_Shield);
    for (const auto* had : {&youHad1, &youHad2, &youHad3, &youHad4, &youHad5}) text(*had, TxtTrans::sm04_YouHave);
    for (const auto* num : {&num1, &num2, &num3, &num4, &num5}) font(*num);
}
