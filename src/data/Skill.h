#pragma once
// A defender's normal attack or special skill (a row of csv/Skill).
#include "data/CsvTable.h"

#include <span>
#include <string>

struct Skill {
    int id = 0;
    std::string name;
    std::string resouce1;   // attack effect: "Effects/" + resouce1 + "/" + action
    std::string action;
    std::string resouce2;   // hit effect: "Effects/" + resouce2 + "/" + actionHit
    std::string actionHit;  // empty: no hit effect
    float damagePer = 0;    // a hit does damagePer x Hero::atkPower (file: hundredths)
    int buffType = 0;       // effect on what it hits: 1 slow, 2 freeze, 3 shock, 4 burn,
                            // 5 toxic slow, 6 toxic freeze, 104 defender buff circle
    float buffTime = 0;     // seconds the effect lasts (file: tenths)
    float bufferEffect = 0; // strength: damage per second as a share of the hit, or the
                            // damage factor a buff circle adds (file: thousandths)
    int damageRange = 0;    // explosion radius, table units
    float criticalPer = 0;  // file: tenths
    float criticalDamage = 0; // damage factor against the focus target (file: tenths)
    int bulletSpeed = 0;    // table units per second

    static std::span<const csv::Column<Skill>> columns();
};
