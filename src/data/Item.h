#pragma once
// A tree standing on a map (a row of csv/Item). Defenders fill it with their
// hits; full, it pays its mushrooms and leaves the grid.
#include "data/CsvTable.h"

#include <optional>
#include <span>
#include <string>

struct Item {
    int id = 0;            // the tree object carries it as its name
    std::string armtPath;
    std::string armtName;
    int hp = 0;            // the amount that fills the tree
    int mushroom = 0;      // paid when it is full
    int gold = 0;
    int buffType = 0;
    float buffEffect = 0;  // file: tenths
    int buffTime = 0;

    static std::span<const csv::Column<Item>> columns();
};

// Tree ids say the footprint the maps give them: 2000x one cell, 2001x two
// cells side by side, 2002x two cells one above the other, 2003x a 2 x 2 block.
struct ItemFootprint {
    int sizeW;
    int sizeH;
};
std::optional<ItemFootprint> itemFootprintOf(int id);
