/*
 * Tells the table loader which column fills which TeemoSkill field, and looks up loaded rows by
 * id.
 */
#include "data/TeemoSkillData.h"

std::span<const csv::Column<TeemoSkill>> TeemoSkill::columns() {
    // Static, since the returned span only points at it. buffEffect's 10 scales the file's tenths:
    // 5 becomes 0.5.
    static const csv::Column<TeemoSkill> list[] = {
        {"id", &TeemoSkill::id},
        {"skillName", &TeemoSkill::skillName},
        {"skillTip", &TeemoSkill::skillTip},
        {"skillIcon", &TeemoSkill::skillIcon},
        {"skillType", &TeemoSkill::skillType},
        {"skillDamage", &TeemoSkill::skillDamage},
        {"skillTime", &TeemoSkill::skillTime},
        {"buffEffect", &TeemoSkill::buffEffect, 10.0f},
        {"skillCD", &TeemoSkill::skillCD},
    };
    return list;
}

const TeemoSkill* TeemoSkillData::getTeemoSkillById(int id) const { return csv::findById(TeemoSkillList, id); }
