#pragma once
// The table of the Mother Tree's skills, csv/TeemoSkill: one loader for the
// whole run, read on first access (csv::ProcessWide, which also gives load()
// and loadFromText()).
#include "data/TeemoSkill.h"

#include <vector>

class TeemoSkillData : public csv::ProcessWide<TeemoSkillData> {
public:
    static constexpr const char* kResource = "csv/TeemoSkill";

    std::vector<TeemoSkill> TeemoSkillList;
    static constexpr auto kList = &TeemoSkillData::TeemoSkillList;

    // The first row with that id, or none.
    const TeemoSkill* getTeemoSkillById(int id) const;
};
