#pragma once
// The player's progress through worlds and maps: one record for the game,
// one per world and one per map, each under its own key. The current world
// and map are what the player is about to play or is playing; they are not
// stored and start at world 0, map 0 in every run.
#include <memory>
#include <string>
#include <vector>

#include "storage/JSONNode.h"
#include "storage/KvUserMapWord.h"

class KvUserMap {
public:
    static inline const std::string keyStorage = "KvUserMap";

    // Created and loaded on first use: writes the game's record, then loads
    // the worlds and their maps.
    static KvUserMap& Instance();
    // Forgets the instance; the next Instance() loads again from the store.
    static void resetForTests();

    int revision = 0;  // raised before every write of the game's record
    int nMap = 0;      // worlds: 3 once created
    std::vector<KvUserMapWord> lstMapWord;
    int currentMapLevel = 0;
    int currentWorldLevel = 0;
    int nLevelOneMap = 20;

    // Worlds passed among the first nMap; worlds are passed in order, so
    // also the first world not yet passed.
    int getMaxPassedMapWordId() const;
    int getMaxPassedMapLevelId(int iMapWordTmp) const;
    // The world's record, or nullptr outside the worlds (error logged).
    KvUserMapWord* getUserMapWordById(int iMapWordTmp);
    const KvUserMapWord* getUserMapWordById(int iMapWordTmp) const;

    // A win of the current map with the ranking earned.
    void setInfoMapLevelId2(int rankingTmp);
    // Keeps the better result, marks the world passed after its last map,
    // and opens the next map when the won map was the last open one.
    void setInfoMapLevelId(int iMapWordTmp, int iMapLevelTmp, int highScoreTmp, int rankingTmp);
    // After a win: the next map, or map 0 of the next world after the last
    // map of a world (which is then marked passed).
    void NextLevel();

    // The current map's row id in the map-level table.
    int IDMoi() const { return currentMapLevel * 100 + currentWorldLevel * 100000 + 100101; }

    // Comparisons of a new result with the current map's stored ranking,
    // made before the result is recorded.
    bool checkMapOpenedNoWin() const;
    bool checkRankingWonBigger(int ranking) const;
    int getMinusRanking(int ranking) const;

    void saveLocalStorage();
    // Takes a stored game record only when its revision is higher.
    void load();
    // The persisted form: "revision", "nMap", both integers.
    JSONNode getJSON() const;

private:
    KvUserMap() = default;
    static inline std::unique_ptr<KvUserMap> mInstance;

    const KvUserMapLevel* currentLevel(const char* caller) const;
    void inferPassedWorlds();
};
