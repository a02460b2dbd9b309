#pragma once
// One of the Mother Tree's five skills (a row of csv/TeemoSkill): 81001
// lightning, 82001 blue buff, 83001 poison, 84001 storm, 85001 shield.
#include "data/CsvTable.h"

#include <span>
#include <string>

struct TeemoSkill {
    int id = 0;
    std::string skillName;
    std::string skillTip;
    std::string skillIcon;
    int skillType = 0;
    int skillDamage = 0;    // hit points taken off each monster
    int skillTime = 0;      // seconds the effect lasts
    float buffEffect = 0;   // damage factor added to every defender (file: tenths)
    int skillCD = 0;

    static std::span<const csv::Column<TeemoSkill>> columns();
};
