#pragma once
// What one path of one level spawns in one wave (a row of csv/MonsterWave).
#include "data/CsvTable.h"

#include <span>
#include <string>

struct MonsterWave {
    int id = 0;              // level id x 100 + a running number; id / 100 is the level
    float difficulty = 0;    // health multiplier of this row's monsters (file: tenths)
    int pathnum = 0;         // 1-based path of the map
    int wavenum = 0;         // wave of the level, from 1
    std::string monster;     // groups "monsterId_count" joined by "|", spawned in order

    static std::span<const csv::Column<MonsterWave>> columns();
};
