#pragma once
// The battle's hub in the play scene. For now it holds what the map builder
// hands over (the grid of cell records, the towers' rows and templates, the
// monster paths) and completes the grid so the map stands on its own; the
// waves, the purse and the cell actions join it with the battle.
#include "data/Hero.h"
#include "map/GridItemModel.h"
#include "map/MapHandOver.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Template.h"

#include <map>
#include <memory>
#include <vector>

class GridController : public qm::Component {
public:
    // The play scene's controller, or none outside it.
    static inline GridController* instance = nullptr;

    // The size of the cell grid; a scene that changes them must still cover
    // the map's 15 x 10.
    int numCol = 15;
    int numRow = 10;
    // The cell records, [column][row]; all empty until the map is built.
    CellGrid data;
    // The rows and templates of the defenders and towers of this map, by id.
    std::map<int, const Hero*> mapHeroInMap;
    std::map<int, std::shared_ptr<const qm::Template>> mapHeroObj;
    // The level's monster paths; path n (from 1) is entry n - 1.
    std::vector<std::vector<qm::Vector2>> listPath;

    void Awake() override;
    void OnDestroy() override;

    // Called (through the play scene) once the map builder has laid out the
    // level: the builder's records and paths are taken, and every cell still
    // without a record gets an empty one (no object, type NONE).
    void GenData(MapHandOver handOver);

    bool isInGrid(int col, int row) const;
    // The record of a cell, or nullptr for an empty entry or a cell outside the grid.
    GridItemModel* cellAt(int col, int row) const;
    // Stores a record; false, and nothing written, outside the grid.
    bool setCell(int col, int row, std::shared_ptr<GridItemModel> record);
};
