#pragma once
// The table of the trees, csv/Item: a component of the play scene, read again
// by every play scene (csv::SceneTable, which also gives load() and
// loadFromText()).
#include "data/Item.h"
#include "data/SceneTable.h"

#include <vector>

class ItemData : public csv::SceneTable<ItemData> {
public:
    static constexpr const char* kResource = "csv/Item";

    std::vector<Item> ItemList;
    static constexpr auto kList = &ItemData::ItemList;

    // The first row with that id, or none. Rows are shared by every tree of
    // that id; the tutorial changes one in place, hence the mutable look-up.
    const Item* getItemById(int id) const;
    Item* getItemById(int id);
};
