#pragma once
// The table of the playable maps, csv/MapLevel: a component of the play scene. It becomes
// the Instance and reads its file when created, so every play scene starts
// from the shipped file; outside the play scene there is none.
#include "data/MapLevel.h"
#include "platform/Component.h"

#include <string_view>
#include <vector>

class MapLevelData : public qm::Component {
public:
    static constexpr const char* kResource = "csv/MapLevel";
    // The live scene's loader, or none. Cleared when that loader is destroyed.
    static inline MapLevelData* Instance = nullptr;

    std::vector<MapLevel> MapLevelList;

    void Awake() override;
    void OnDestroy() override;

    // Reads csv/MapLevel (Awake does it).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const MapLevel* getMapLevelById(int id) const;
};
