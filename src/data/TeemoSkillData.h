#pragma once
// The table of the Mother Tree's skills, csv/TeemoSkill: one loader for the whole run, read on
// first access.
#include "data/TeemoSkill.h"

#include <string_view>
#include <vector>

class TeemoSkillData : public csv::ProcessWide<TeemoSkillData> {
public:
    static constexpr const char* kResource = "csv/TeemoSkill";

    std::vector<TeemoSkill> TeemoSkillList;

    // Reads csv/TeemoSkill (Instance() does it on first access).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const TeemoSkill* getTeemoSkillById(int id) const;
};
