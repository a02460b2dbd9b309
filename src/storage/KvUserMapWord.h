#pragma once
// One world's (season's) progress: whether its last map has been won, and
// the records of its maps. Stored under "KvUserMapWord" + world; each map
// keeps its own record.
#include <string>
#include <vector>

#include "storage/JSONNode.h"
#include "storage/KvUserMapLevel.h"
#include "storage/RecordStore.h"

class KvUserMapWord {
public:
    int id = 0;
    bool passed = false;
    std::vector<KvUserMapLevel> lstMapLevel;
    int nLevel = 0;
    std::string keyStorage;  // set from id before every write

    // How the world's own record was found when the world was loaded (not
    // stored). An unreadable one has its flag worked out from the maps.
    recordStore::Found loadedFrom = recordStore::Found::Absent;
    // Whether "passed" was read from the stored record (not stored).
    bool passedStored = false;

    static std::string storageKey(int world);

    // Loads the world and its numLevel maps. Writes nothing: a new player's
    // world has map 0 open and the rest locked. A map whose record is
    // unreadable gets the least ranking its neighbours prove: a later map
    // that is open means this one was won (bronze); a won map just before
    // it means it was opened. So does a map whose record lost its ranking.
    void Init(int idTmp, int numLevel);

    // The index of the last open map before the first locked one; when no
    // map is locked, the last map's index if it is still unwon, else 0.
    int getMaxPassedMapLevelId() const;

    // Keeps the better result of a map (a worse one never lowers it) and
    // marks the world passed when its last map is won. Writes what changed.
    void setInfoMapLevelId(int iMapLevelTmp, int highScoreTmp, int rankingTmp);

    void saveLocalStorage();
    // The persisted form: "id" integer, "passed" boolean.
    JSONNode getJSON() const;
    bool assignData(const JSONNode& tree, std::string& why);

    // The map at index, or nullptr (with an error line naming caller).
    KvUserMapLevel* level(int index, const char* caller);
    const KvUserMapLevel* level(int index, const char* caller) const;

private:
    void inferUnreadableMaps(const std::vector<recordStore::Found>& found);
};
