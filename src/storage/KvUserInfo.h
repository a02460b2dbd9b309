#pragma once
// The player's profile, stored under "userinfo". The game changes two of its
// flags; the other members are kept as they were stored.
#include <memory>
#include <string>

#include "storage/JSONNode.h"

class KvUserInfo {
public:
    static inline const std::string keyStorage = "userinfo";

    // Created with the defaults and loaded on first use; writes nothing.
    static KvUserInfo& Instance();
    static void resetForTests();

    // The player has rated the game. Setting it stores the profile at once.
    static bool IsRatedGame();
    static void IsRatedGame(bool value);
    // The world selection's first-gift panel has been shown. Setting it
    // stores the profile at once.
    static bool IsShowGiftSkillFirst();
    static void IsShowGiftSkillFirst(bool value);

    int revision = 0;  // raised before every write
    int userid = 0;
    int exp = 0;
    bool isRatedGame = false;  // stored as "isShowRateGame"
    bool isShowGiftSkillFirst = false;
    int wordRank = 0;
    std::string username = "noname";
    int numHeart = 5;
    int numMission = 0;
    int numCoin = 0;
    int numDiamond = 0;
    int bestScoreClassic = 0;
    int bestScoreTurbo = 0;

    void saveLocalStorage();
    // Takes a stored profile only when its revision is higher.
    void load();
    // The persisted form, members in their stored order.
    JSONNode getJSON() const;

private:
    KvUserInfo() = default;
    static inline std::unique_ptr<KvUserInfo> mInstance;
};
