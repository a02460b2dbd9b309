#pragma once
// One cell of the battle grid: what stands there, the object standing there
// (shared by every cell of an object that covers several), a defender hidden
// under a tree, and the step to the partner cell of a two-cell object.
#include "platform/GameObject.h"
#include "platform/Handle.h"

#include <memory>
#include <vector>

class GridItemModel {
public:
    enum class Type { ITEM = 0, HERO = 1, NONE = 2, PATH = 3, TOWER = 4, BLOCK = 5, RANDOM = 6, TEEMO = 7 };

    int id = 0;  // road tile, tree, tower or defender, Mother Tree; 0 for an empty cell
    qm::Handle<qm::GameObject> refObject;
    qm::Handle<qm::GameObject> hideHero;  // inactive until the tree above it clears
    Type type = Type::NONE;
    int level = 0;
    int atkrange = 0;
    // +1 or -1 towards the partner column or row of an object two cells wide
    // or high; 0 when it is one cell in that direction. Clearing an object and
    // parking a cleared tree both follow these.
    int posRelCol = 0;
    int posRelRow = 0;

    GridItemModel(int id, qm::GameObject* object, Type type) : id(id), refObject(object), type(type) {}
    GridItemModel(int id, qm::GameObject* object, Type type, int level, int atkrange)
        : id(id), refObject(object), type(type), level(level), atkrange(atkrange) {}
};

// The grid of cell records, indexed [column][row]; an empty pointer is a
// cell without a record yet.
using CellGrid = std::vector<std::vector<std::shared_ptr<GridItemModel>>>;
