#pragma once
// What the map builder hands to the battle once the level is laid out: the
// cell records, the monster paths, the rows and templates of the towers it
// placed, and where the Mother Tree stands. The builder never reaches into
// the battle; the play scene passes this on to the battle controller.
#include "data/Hero.h"
#include "map/GridItemModel.h"
#include "platform/Math.h"
#include "platform/Template.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

struct MapHandOver {
    // [column][row]; an entry may still be empty (the battle completes it).
    CellGrid data;
    // Path n (from 1) is entry n - 1; points are (column, row).
    std::vector<std::vector<qm::Vector2>> paths;
    // The towers on the map, by id.
    std::map<int, const Hero*> heroRows;
    std::map<int, std::shared_ptr<const qm::Template>> heroTemplates;
    // Mother Tree objects placed, and where its lives counter belongs (above
    // the last one placed), if any.
    int numTeemo = 0;
    std::optional<qm::Vector3> lifeCounterPosition;
};
