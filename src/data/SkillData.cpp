/*
 * Ties the columns of the attack table to Skill and looks a row up by id.
 */
#include "data/SkillData.h"

std::span<const csv::Column<Skill>> Skill::columns() {
    // The scales differ from column to column: 150 in the file gives a damagePer of 1.5, a
    // buffTime of 15 and a bufferEffect of 0.15.
    static const csv::Column<Skill> list[] = {
        {"id", &Skill::id},
        {"name", &Skill::name},
        {"resouce1", &Skill::resouce1},
        {"action", &Skill::action},
        {"resouce2", &Skill::resouce2},
        {"actionHit", &Skill::actionHit},
        {"damagePer", &Skill::damagePer, 100.0f},
        {"buffType", &Skill::buffType},
        {"buffTime", &Skill::buffTime, 10.0f},
        {"bufferEffect", &Skill::bufferEffect, 1000.0f},
        {"damageRange", &Skill::damageRange},
        {"criticalPer", &Skill::criticalPer, 10.0f},
        {"criticalDamage", &Skill::criticalDamage, 10.0f},
        {"bulletSpeed", &Skill::bulletSpeed},
    };
    return list;
}

const Skill* SkillData::getSkillById(int id) const { return csv::findById(SkillList, id); }
