#pragma once
// The player's progress through worlds and maps. The current world and map
// are what the player is about to play or is playing; they are not stored.

class KvUserMap {
public:
    static KvUserMap& Instance();

    int currentMapLevel = 0;
    int currentWorldLevel = 0;
    int nLevelOneMap = 20;

    // The current map's row id in the map-level table.
    int IDMoi() const { return currentMapLevel * 100 + currentWorldLevel * 100000 + 100101; }
};
