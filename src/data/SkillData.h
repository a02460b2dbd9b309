#pragma once
// The table of defenders' attacks and skills, csv/Skill: one loader for the
// whole run, read on first access (csv::ProcessWide, which also gives load()
// and loadFromText()).
#include "data/Skill.h"

#include <vector>

class SkillData : public csv::ProcessWide<SkillData> {
public:
    static constexpr const char* kResource = "csv/Skill";

    std::vector<Skill> SkillList;
    static constexpr auto kList = &SkillData::SkillList;

    // The first row with that id, or none.
    const Skill* getSkillById(int id) const;
};
