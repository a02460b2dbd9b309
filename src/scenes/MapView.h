#pragma once
// The battle's map as the play scene shows it: the camera rig over the
// world's ground island, the sun, the level's tables, the battle controller
// and the map builder that lays the level out on the ground once the tables
// are in.
class InteractUserMap;
class Map;

namespace scenes {

struct MapView {
    InteractUserMap* camera = nullptr;
    Map* map = nullptr;
};

// For the current world and map of the progress record.
MapView buildMapView();

} // namespace scenes
