#pragma once
// The table of the trees, csv/Item: a component of the play scene, read
// again by every play scene (SceneTable.h).
#include "data/Item.h"
#include "data/SceneTable.h"

#include <string_view>
#include <vector>

class ItemData : public csv::SceneTable<ItemData> {
public:
    static constexpr const char* kResource = "csv/Item";

    std::vector<Item> ItemList;

    // Reads csv/Item (done when the component is created).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none. Rows are shared by every tree of
    // that id; the tutorial changes one in place, hence the mutable look-up.
    const Item* getItemById(int id) const;
    Item* getItemById(int id);
};
