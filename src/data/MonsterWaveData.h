#pragma once
// The wave table, csv/MonsterWave: one row per level, wave and path. One
// loader for the whole run, read on first access (csv::ProcessWide). A row
// belongs to level L when its id / 100 is L.
#include "data/MonsterWave.h"

#include <vector>

class MonsterWaveData : public csv::ProcessWide<MonsterWaveData> {
public:
    static constexpr const char* kResource = "csv/MonsterWave";

    std::vector<MonsterWave> MonsterWaveList;
    static constexpr auto kList = &MonsterWaveData::MonsterWaveList;

    // The first row with that id, or none.
    const MonsterWave* getMonsterWaveById(int id) const;

    // Some row of the level has that wave and a path in 1..maxNuPath.
    bool isExistNextWave(int idLevel, int waveNumber, int maxNuPath) const;
    // Some row of the level has that wave on path NuPath.
    bool isExistNextWaveThisPath(int idLevel, int waveNumber, int NuPath) const;
    // The first row of the level for that wave and path, or none.
    const MonsterWave* getMonsterWaveByFullInfo(int idLevel, int waveNumber, int wavePath) const;
    // The level's rows, in file order, that raise the highest wave number met
    // so far (from 0): the number of waves when the rows are sorted by wave.
    int getNumberWaveLevel(int idLevel) const;
};
