#pragma once
// One map's progress: its ranking, which is at once its lock state and its
// best result, stored under "KvUserMapLevel" + world + "_" + map.
#include <string>

#include "storage/JSONNode.h"
#include "storage/RecordStore.h"

class KvUserMapLevel {
public:
    // Rankings: locked, open but never won, then the medals of a win.
    static constexpr int Locked = -1;
    static constexpr int Open = 0;
    static constexpr int Dong = 1;  // bronze
    static constexpr int Bac = 2;   // silver
    static constexpr int Vang = 3;  // gold

    int id = 0;         // map index within the world
    int highScore = 0;  // every win records 0, so it stays 0
    int ranking = Locked;
    int iWorld = 0;
    std::string keyStorage;  // set from iWorld and id before every write
    // Whether the ranking was read from the stored record (not stored): a
    // record that lost it has it worked out from the maps around it.
    bool rankingStored = false;

    static std::string storageKey(int world, int map);

    // The map's progress as stored, or a new player's (map 0 open, the rest
    // locked) when nothing usable is stored. Writes nothing.
    recordStore::Found Init(int world, int map);

    void saveLocalStorage();
    // The persisted form: "id", "highScore", "ranking", "iWorld", all integers.
    JSONNode getJSON() const;
    // Takes each member of a stored tree whose text is not empty; absent
    // members leave their fields as they are. False (fields untouched) when
    // the tree is not this map's record: it names another map, holds no
    // ranking or a member that is no number.
    bool assignData(const JSONNode& tree, std::string& why);
};
