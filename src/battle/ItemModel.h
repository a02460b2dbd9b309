#pragma once
// A tree standing on the battle grid. Defenders attack it like a soldier,
// but each hit fills its bar instead of emptying it; a full tree pays its
// mushrooms, leaves its cells (a defender hidden under it takes the main
// cell) and is parked outside the grid, frozen, where nothing can hit or tap
// it any more.
//
// The tree's object is named with its item id and carries a MapItem with
// the column and row of its main cell.
#include "battle/MonsterModel.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

#include <vector>

struct Item;

class ItemModel : public MonsterModel {
public:
    ItemModel() = default;
    ItemModel(const ItemModel& other) = default;

    // Its Item row: hp fills it, mushroom is its reward. Shared with every
    // tree of the same id (the tutorial shrinks one in place).
    Item* itemData = nullptr;
    // Sparkles shown on hits, children of the tree, reused once they end.
    std::vector<qm::Handle<qm::GameObject>> listUpManaEffect;

    // Reads its row and puts an empty bar in tree form over it.
    void Start() override;
    // Fills the tree; full, it disappears.
    void damgeMonster(float damg, float criticalDam, bool isBuffing) override;
    void showUpManaEffect();
    void createUpManaEffect();
    // Full: pays its mushrooms, frees its cells and is moved out of the grid.
    void DisappearItem();
    // Tutorial: the tree's row needs hp / div to fill, and the bar is full
    // already, so the next hit clears it.
    void changeHP(int div);
    // Moved out of the grid: frozen, unhittable, untappable.
    void freezeMovedOut();

    bool hasDisappeared() const { return disappeared_; }

private:
    bool disappeared_ = false;
};
