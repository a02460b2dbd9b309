#pragma once
// The table of the playable maps, csv/MapLevel: a component of the play scene,
// read again by every play scene (csv::SceneTable, which also gives load() and
// loadFromText()).
#include "data/MapLevel.h"
#include "data/SceneTable.h"

#include <vector>

class MapLevelData : public csv::SceneTable<MapLevelData> {
public:
    static constexpr const char* kResource = "csv/MapLevel";

    std::vector<MapLevel> MapLevelList;
    static constexpr auto kList = &MapLevelData::MapLevelList;

    // The first row with that id, or none.
    const MapLevel* getMapLevelById(int id) const;
};
