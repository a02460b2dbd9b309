#pragma once
// The table of soldier kinds, csv/Monster: one loader for the whole run, read
// on first access (csv::ProcessWide, which also gives load() and
// loadFromText()).
#include "data/Monster.h"

#include <vector>

class MonsterData : public csv::ProcessWide<MonsterData> {
public:
    static constexpr const char* kResource = "csv/Monster";

    std::vector<Monster> MonsterList;
    static constexpr auto kList = &MonsterData::MonsterList;

    // The first row with that id, or none.
    const Monster* getMonsterById(int id) const;
};
