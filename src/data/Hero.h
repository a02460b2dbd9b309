#pragma once
// One defender kind at one level (a row of csv/Hero). Ids are five digits:
// id / 10 is the kind (4001..4008 the elves, 4100 the towers), the last digit
// the level 1..3, and id + 1 the next level's row.
#include "data/CsvTable.h"

#include <span>
#include <string>

struct Hero {
    int id = 0;
    int heroType = 0;
    std::string resource;  // firing behaviour: "hero_jinx", "hero_suolaka", "hero_tower", ...
    std::string heroPic;
    std::string heroName;
    std::string name;
    std::string heroInfo;
    std::string heroDetail;
    std::string skillDetail;
    int level = 0;
    int buildCost = 0;     // mushrooms to place it, or to upgrade to it from the level below
    int sellPrice = 0;     // mushrooms back when it leaves the map
    int atkPower = 0;      // a hit does its Skill's damagePer x atkPower
    float atkSpeed = 0;    // seconds between attacks (file: tenths)
    int atkRange = 0;      // table units; / GS::numMap gives world units
    int normalAtk = 0;     // Skill id of the normal attack
    int skill = 0;         // Skill id of the special skill; 0 for towers
    float skillper = 0;    // chance 0..1 that an attack is the skill (file: percent)
    std::string bones;

    static std::span<const csv::Column<Hero>> columns();
};
