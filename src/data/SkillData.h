#pragma once
// The table of defenders' attacks and skills, csv/Skill: one loader for the whole run, read on
// first access.
#include "data/Skill.h"

#include <string_view>
#include <vector>

class SkillData : public csv::ProcessWide<SkillData> {
public:
    static constexpr const char* kResource = "csv/Skill";

    std::vector<Skill> SkillList;

    // Reads csv/Skill (Instance() does it on first access).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const Skill* getSkillById(int id) const;
};
