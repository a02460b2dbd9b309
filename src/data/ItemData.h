#pragma once
// The table of the trees, csv/Item: a component of the play scene. It becomes
// the Instance and reads its file when created, so every play scene starts
// from the shipped file; outside the play scene there is none.
#include "data/Item.h"
#include "platform/Component.h"

#include <string_view>
#include <vector>

class ItemData : public qm::Component {
public:
    static constexpr const char* kResource = "csv/Item";
    // The live scene's loader, or none. Cleared when that loader is destroyed.
    static inline ItemData* Instance = nullptr;

    std::vector<Item> ItemList;

    void Awake() override;
    void OnDestroy() override;

    // Reads csv/Item (Awake does it).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none. Rows are shared by every tree of
    // that id; the tutorial changes one in place, hence the mutable look-up.
    const Item* getItemById(int id) const;
    Item* getItemById(int id);
};
