/*
 * Ties the wave table's columns to MonsterWave and answers what a level spawns by scanning the
 * rows in file order. The level is not a column of its own: integer division gets it from the id,
 * so row 10010112 belongs to level 100101.
 */
#include "data/MonsterWaveData.h"

std::span<const csv::Column<MonsterWave>> MonsterWave::columns() {
    static const csv::Column<MonsterWave> list[] = {
        {"id", &MonsterWave::id, 1.0f, true},
        {"difficulty", &MonsterWave::difficulty, 10.0f, true},
        {"pathnum", &MonsterWave::pathnum},
        {"wavenum", &MonsterWave::wavenum},
        {"monster", &MonsterWave::monster},
    };
    return list;
}

const MonsterWave* MonsterWaveData::getMonsterWaveById(int id) const { return csv::findById(MonsterWaveList, id); }

bool MonsterWaveData::isExistNextWave(int idLevel, int waveNumber, int maxNuPath) const {
    for (const MonsterWave& w : MonsterWaveList)
        if (w.id / 100 == idLevel && w.wavenum == waveNumber && w.pathnum > 0 && w.pathnum <= maxNuPath) return true;
    return false;
}

bool MonsterWaveData::isExistNextWaveThisPath(int idLevel, int waveNumber, int NuPath) const {
    return getMonsterWaveByFullInfo(idLevel, waveNumber, NuPath) != nullptr;
}

// With two rows for the same level, wave and path the earlier one wins.
const MonsterWave* MonsterWaveData::getMonsterWaveByFullInfo(int idLevel, int waveNumber, int wavePath) const {
    for (const MonsterWave& w : MonsterWaveList)
        if (w.id / 100 == idLevel && w.wavenum == waveNumber && w.pathnum == wavePath) return &w;
    return nullptr;
}

int MonsterWaveData::getNumberWaveLevel(int idLevel) const {
    int count = 0;
    int highest = 0;
    for (const MonsterWave& w : MonsterWaveList) {
        // Rows that repeat a wave for another path are skipped, and so is a number below the
        // highest: 1, 1, 2, 3 counts 3, but 1, 3, 2 counts 2.
        if (w.id / 100 != idLevel || w.wavenum <= highest) continue;
        highest = w.wavenum;
        ++count;
    }
    return count;
}
