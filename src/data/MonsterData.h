#pragma once
// The table of soldier kinds, csv/Monster: one loader for the whole run, read on
// first access.
#include "data/Monster.h"

#include <string_view>
#include <vector>

class MonsterData : public csv::ProcessWide<MonsterData> {
public:
    static constexpr const char* kResource = "csv/Monster";

    std::vector<Monster> MonsterList;

    // Reads csv/Monster (Instance() does it on first access).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const Monster* getMonsterById(int id) const;
};
