#pragma once
// The table of the playable maps, csv/MapLevel: a component of the play
// scene, read again by every play scene (SceneTable.h).
#include "data/MapLevel.h"
#include "data/SceneTable.h"

#include <string_view>
#include <vector>

class MapLevelData : public csv::SceneTable<MapLevelData> {
public:
    static constexpr const char* kResource = "csv/MapLevel";

    std::vector<MapLevel> MapLevelList;

    // Reads csv/MapLevel (done when the component is created).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const MapLevel* getMapLevelById(int id) const;
};
