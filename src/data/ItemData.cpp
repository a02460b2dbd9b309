/*
 * Ties the tree table's columns to Item, looks rows up by id and turns a tree id into the grid
 * cells it covers.
 */
#include "data/ItemData.h"

std::span<const csv::Column<Item>> Item::columns() {
    static const csv::Column<Item> list[] = {
        {"id", &Item::id},
        {"armtPath", &Item::armtPath},
        {"armtName", &Item::armtName},
        {"hp", &Item::hp},
        {"mushroom", &Item::mushroom},
        {"gold", &Item::gold},
        {"buffType", &Item::buffType},
        {"buffEffect", &Item::buffEffect, 10.0f},
        {"buffTime", &Item::buffTime},
    };
    return list;
}

const Item* ItemData::getItemById(int id) const { return csv::findById(ItemList, id); }

Item* ItemData::getItemById(int id) { return csv::findById(ItemList, id); }

std::optional<ItemFootprint> itemFootprintOf(int id) {
    // The range alone would let 20010, 20020 and 20030 through, which name no tree.
    if (id < 20001 || id > 20039 || id % 10 == 0) return std::nullopt;
    // The tens digit picks the shape: 20012 / 10 is 2001, whose last digit 1 gives two cells side
    // by side. The range check leaves only 0 to 3 here.
    switch (id / 10 % 10) {
    case 0: return ItemFootprint{1, 1};
    case 1: return ItemFootprint{2, 1};
    case 2: return ItemFootprint{1, 2};
    case 3: return ItemFootprint{2, 2};
    }
    return std::nullopt;
}
