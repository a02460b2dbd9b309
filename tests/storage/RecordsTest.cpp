// Progress records and the profile: what a new player starts with, how wins
// move the player on, the bytes they are stored as, and what happens when a
// stored record cannot be read.
#include "RecordsTestSupport.h"

#include "platform/Log.h"
#include "platform/PrefsTestSupport.h"

#include <filesystem>

#include <functional>
#include <map>

using qm::LogCapture;
using qm::LogLevel;
using qm::Prefs;

namespace {

// Plain int, so that it can stand beside the other rankings in vectors: 0 is open but not won,
// Dong is 1, Bac 2 and Vang 3.
constexpr int kLocked = KvUserMapLevel::Locked;

// A map record as the game stores it, with the members added in stored order, since some tests
// compare bytes.
JSONNode mapTree(int world, int map, int ranking, int highScore = 0) {
    JSONNode tree;
    tree["id"] = map;
    tree["highScore"] = highScore;
    tree["ranking"] = ranking;
    tree["iWorld"] = world;
    return tree;
}

JSONNode worldTree(int world, bool passed) {
    JSONNode tree;
    tree["id"] = world;
    tree["passed"] = passed;
    return tree;
}

// Stores the rankings of a world's first maps as an earlier run left them.
void storeRankings(int world, const std::vector<int>& rankings) {
    // Maps beyond the end of the vector get no record and load as locked, except where a win opens
    // them. Call this before the first Instance() after a restart, because the records are read
    // when the progress loads.
    for (size_t i = 0; i < rankings.size(); ++i)
        storeTree(KvUserMapLevel::storageKey(world, static_cast<int>(i)),
                  mapTree(world, static_cast<int>(i), rankings[i]));
}

// Reads through the singleton, so the first call after a restart also loads the progress. The
// world has to exist: an unknown id gives a null pointer here.
std::vector<int> rankingsOf(int world) {
    std::vector<int> out;
    for (const KvUserMapLevel& map : KvUserMap::Instance().getUserMapWordById(world)->lstMapLevel)
        out.push_back(map.ranking);
    return out;
}

// n copies of a ranking followed by the rest of a 20-map world locked.
std::vector<int> worldOf(std::initializer_list<std::pair<int, int>> runs) {
    // Example: {{5, 3}, {1, 2}, {2, 0}} gives five 3s, one 2 and two 0s, and the resize adds 12
    // locked maps to make 20.
    std::vector<int> out;
    for (auto [count, ranking] : runs) out.insert(out.end(), static_cast<size_t>(count), ranking);
    out.resize(20, kLocked);
    return out;
}

// Lists every key in the store, so a test can show that a call wrote nothing beyond what it names.
std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    for (const qm::PrefEntry& e : Prefs::entries()) keys.push_back(e.key);
    return keys;
}

} // namespace

// --- a new player ---

TEST_F(NewPlayer, StartsWithTheFirstMapOfEveryWorldOpenAndWritesOnlyTheGameRecord) {
    KvUserMap& map = KvUserMap::Instance();
    EXPECT_EQ(map.nMap, 3);
    ASSERT_EQ(map.lstMapWord.size(), 3u);
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        const KvUserMapWord* world = map.getUserMapWordById(w);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->id, w);
        EXPECT_FALSE(world->passed);
        EXPECT_EQ(world->nLevel, 20);
        // One open map at the front, the other 19 locked.
        EXPECT_EQ(rankingsOf(w), worldOf({{1, 0}}));
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(world->lstMapLevel[static_cast<size_t>(i)].id, i);
            EXPECT_EQ(world->lstMapLevel[static_cast<size_t>(i)].iWorld, w);
        }
        // The result is the last open map, not the last won one: nothing is won yet, and map 0 is
        // already the answer.
        EXPECT_EQ(map.getMaxPassedMapLevelId(w), 0);
    }
    EXPECT_EQ(map.getMaxPassedMapWordId(), 0);
    EXPECT_EQ(map.currentWorldLevel, 0);
    EXPECT_EQ(map.currentMapLevel, 0);
    // The world counts in hundred thousands and the map in hundreds, both from one: world 0 map 0
    // gives 100101, map 1 gives 100201, and world 2 map 0 gives 300101.
    EXPECT_EQ(map.IDMoi(), 100101);
    // Loading has already written the game record once, which raised the revision from its start
    // to 1.
    EXPECT_EQ(map.revision, 1);
    // World and map records are written only when they change.
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"KvUserMap"});
}

TEST_F(NewPlayer, ProfileStartsWithItsDefaultsAndWritesNothing) {
    KvUserInfo& info = KvUserInfo::Instance();
    EXPECT_FALSE(KvUserInfo::IsRatedGame());
    EXPECT_FALSE(KvUserInfo::IsShowGiftSkillFirst());
    EXPECT_EQ(info.revision, 0);
    EXPECT_EQ(info.username, "noname");
    EXPECT_EQ(info.numHeart, 5);
    // Unlike the progress, the profile is not written by loading it; it stays at revision 0 until
    // a flag is set.
    EXPECT_TRUE(storedKeys().empty());
}

// --- stored forms ---

TEST_F(NewPlayer, ProgressRecordsAreStoredByteForByte) {
    KvUserMap& map = KvUserMap::Instance();
    // A win in world 1 while world 0 is current: it stores map 0 with its score and opens map 1,
    // giving the two map records compared at the end.
    map.setInfoMapLevelId(1, 0, 250, KvUserMapLevel::Bac);
    map.currentMapLevel = 19;
    map.NextLevel();  // passes world 0

    // The expected bytes are put together by hand and not with SaveToBinary, so a change in the
    // writer cannot alter both sides alike. The last argument of appendCount is the number of
    // members.
    Bytes game;
    appendCount(game, 2, 2);
    appendKey(game, "revision"), appendInt(game, 1);
    appendKey(game, "nMap"), appendInt(game, 3);
    // The revision is still 1, so neither the win nor NextLevel wrote the game record again.
    EXPECT_EQ(storedBytes("KvUserMap"), game);

    Bytes world;
    appendCount(world, 2, 2);
    appendKey(world, "id"), appendInt(world, 0);
    // A flag takes two bytes: 6, then 1 for true or 0 for false.
    appendKey(world, "passed"), world.insert(world.end(), {6, 1});
    EXPECT_EQ(storedBytes("KvUserMapWord0"), world);

    auto mapBytes = [](int id, int highScore, int ranking, int iWorld) {
        Bytes b;
        appendCount(b, 2, 4);
        appendKey(b, "id"), appendInt(b, id);
        appendKey(b, "highScore"), appendInt(b, highScore);
        appendKey(b, "ranking"), appendInt(b, ranking);
        appendKey(b, "iWorld"), appendInt(b, iWorld);
        return b;
    };
    EXPECT_EQ(storedBytes("KvUserMapLevel1_0"), mapBytes(0, 250, 2, 1));
    EXPECT_EQ(storedBytes("KvUserMapLevel1_1"), mapBytes(1, 0, 0, 1));  // opened by the win
}

TEST_F(NewPlayer, ProfileIsStoredByteForByteWithEveryMemberInOrder) {
    // Setting one flag writes the whole profile, which is why all 13 members are expected, most of
    // them at their defaults.
    KvUserInfo::IsShowGiftSkillFirst(true);

    Bytes expected;
    appendCount(expected, 2, 13);
    auto integer = [&](const char* key, int value) { appendKey(expected, key), appendInt(expected, value); };
    auto boolean = [&](const char* key, bool value) {
        appendKey(expected, key);
        expected.insert(expected.end(), {6, static_cast<std::uint8_t>(value)});
    };
    integer("revision", 1);
    integer("userid", 0);
    integer("exp", 0);
    boolean("isShowRateGame", false);
    boolean("isShowGiftSkillFirst", true);
    integer("wordRank", 0);
    // A text value is a 3 followed by the same form as a member name, so appendKey writes both.
    appendKey(expected, "username"), expected.push_back(3), appendKey(expected, "noname");
    integer("numHeart", 5);
    integer("numMission", 0);
    integer("numCoin", 0);
    integer("numDiamond", 0);
    integer("bestScoreClassic", 0);
    integer("bestScoreTurbo", 0);
    EXPECT_EQ(storedBytes("userinfo"), expected);
}

// --- moving on ---

TEST_F(NewPlayer, WinningTheFirstMapRecordsItOpensTheNextAndAdvances) {
    KvUserMap& map = KvUserMap::Instance();
    // Acts on the current world and map, here 0 and 0, where setInfoMapLevelId takes them as
    // arguments.
    map.setInfoMapLevelId2(KvUserMapLevel::Bac);
    EXPECT_EQ(rankingsOf(0), worldOf({{1, 2}, {1, 0}}));
    EXPECT_EQ(storedTree("KvUserMapLevel0_0"), mapTree(0, 0, 2));
    EXPECT_EQ(storedTree("KvUserMapLevel0_1"), mapTree(0, 1, 0));
    EXPECT_FALSE(Prefs::HasKey("KvUserMapLevel0_2"));
    // The map just opened now counts as the furthest one, although it is not won.
    EXPECT_EQ(map.getMaxPassedMapLevelId(0), 1);

    // Recording a win leaves the current map where it is; only this call moves it from 0 to 1.
    map.NextLevel();
    EXPECT_EQ(map.currentWorldLevel, 0);
    EXPECT_EQ(map.currentMapLevel, 1);
    EXPECT_EQ(map.IDMoi(), 100201);
}

TEST_F(NewPlayer, AReplayKeepsTheBetterRankingAndWritesOnlyAnImprovement) {
    struct Case {
        int stored, won, kept;
    };
    // The kept ranking is the larger of the two, and a tie counts as no improvement.
    const Case cases[] = {{2, 1, 2}, {2, 2, 2}, {2, 3, 3}, {1, 2, 2}, {3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << " then " << c.won);
        // A new store first, then a restart, so the singletons of the previous case are dropped
        // and the next Instance() loads from the new store.
        Prefs::openInMemory();
        restart();
        storeRankings(0, {c.stored, 0});
        KvUserMap& map = KvUserMap::Instance();
        // Planted after the progress has loaded, so loading does not see it and it disappears only
        // if the win writes the record.
        putSentinel("KvUserMapLevel0_0");
        map.setInfoMapLevelId2(c.won);
        EXPECT_EQ(rankingsOf(0)[0], c.kept);
        EXPECT_EQ(stillSentinel("KvUserMapLevel0_0"), c.kept == c.stored);
        if (c.kept != c.stored) {
            EXPECT_EQ(storedTree("KvUserMapLevel0_0"), mapTree(0, 0, c.kept));
        }
    }
}

TEST_F(NewPlayer, WinningAnEarlierMapLeavesTheLaterOpenMapsAlone) {
    storeRankings(0, worldOf({{5, 3}, {3, 0}}));  // maps 5, 6 and 7 open
    KvUserMap& map = KvUserMap::Instance();
    // Map 6 is the one a win on map 5 would open, but it is open already; map 7 is open too, and
    // map 8 is the first locked one. None of them may be written.
    for (int i : {6, 7, 8}) putSentinel(KvUserMapLevel::storageKey(0, i));
    map.setInfoMapLevelId(0, 5, 0, KvUserMapLevel::Bac);
    EXPECT_EQ(rankingsOf(0), worldOf({{5, 3}, {1, 2}, {2, 0}}));
    for (int i : {6, 7, 8}) EXPECT_TRUE(stillSentinel(KvUserMapLevel::storageKey(0, i))) << i;
}

TEST_F(NewPlayer, WinningTheLastMapPassesTheWorldAndLeadsToTheNext) {
    // In both worlds, maps 0 to 18 are won and map 19 is open, so one win completes each.
    for (int w = 0; w < 2; ++w) storeRankings(w, worldOf({{19, 3}, {1, 0}}));
    KvUserMap& map = KvUserMap::Instance();
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        // Set explicitly, so each round stands on its own even if NextLevel failed to move in the
        // round before.
        map.currentWorldLevel = w;
        map.currentMapLevel = 19;
        map.setInfoMapLevelId2(KvUserMapLevel::Dong);
        EXPECT_TRUE(map.getUserMapWordById(w)->passed);
        EXPECT_EQ(storedTree(KvUserMapWord::storageKey(w)), worldTree(w, true));  // written at once
        map.NextLevel();
        EXPECT_EQ(map.currentWorldLevel, w + 1);
        EXPECT_EQ(map.currentMapLevel, 0);
        // With the worlds before it passed, the result is the index of the next world to play: 1
        // after world 0, and 2 after world 1.
        EXPECT_EQ(map.getMaxPassedMapWordId(), w + 1);
    }
    EXPECT_EQ(map.IDMoi(), 300101);
}

TEST_F(NewPlayer, ALaterStartFindsTheProgressWhereItWasLeft) {
    KvUserMap& first = KvUserMap::Instance();
    // This win opens map 1, the next one wins it and opens map 2, so three maps carry a ranking
    // after the restart.
    first.setInfoMapLevelId(0, 0, 0, KvUserMapLevel::Vang);
    first.setInfoMapLevelId(0, 1, 0, KvUserMapLevel::Dong);
    first.setInfoMapLevelId(1, 19, 0, KvUserMapLevel::Bac);  // passes world 1
    // These two are set in memory only, to show after the restart that they fall back to 0.
    first.currentWorldLevel = 1;
    first.currentMapLevel = 4;

    // Drops the loaded singletons but leaves the store alone, which stands for ending the game and
    // starting it again.
    restart();
    KvUserMap& again = KvUserMap::Instance();
    EXPECT_EQ(rankingsOf(0), worldOf({{1, 3}, {1, 1}, {1, 0}}));
    // Map 19 was won while still locked, and the win is kept as it is: the maps between 0 and 19
    // stay locked.
    EXPECT_EQ(rankingsOf(1), [] { auto r = worldOf({{1, 0}}); r[19] = 2; return r; }());
    EXPECT_FALSE(again.getUserMapWordById(0)->passed);
    EXPECT_TRUE(again.getUserMapWordById(1)->passed);
    EXPECT_EQ(again.getMaxPassedMapLevelId(0), 2);
    // The current world and map are not kept between runs.
    EXPECT_EQ(again.currentWorldLevel, 0);
    EXPECT_EQ(again.currentMapLevel, 0);
}

TEST_F(NewPlayer, LastOpenMapBeforeTheFirstLockedOne) {
    struct Case {
        const char* name;
        std::vector<int> rankings;
        int expected;
    };
    // The answer is the index just before the first locked map: with maps 0 to 2 unlocked it is 2.
    // Without a locked map it is 19 while the last map is unwon, and 0 once all are won.
    const Case cases[] = {
        {"new world", worldOf({{1, 0}}), 0},
        {"two won, one open", worldOf({{2, 3}, {1, 0}}), 2},
        {"won up to a locked map", worldOf({{4, 1}}), 3},
        {"all open, last unwon", worldOf({{20, 0}}), 19},
        {"all won but the last", worldOf({{19, 2}, {1, 0}}), 19},
        {"all won", worldOf({{20, 3}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        storeRankings(0, c.rankings);
        EXPECT_EQ(KvUserMap::Instance().getMaxPassedMapLevelId(0), c.expected);
    }
}

TEST_F(NewPlayer, NewResultIsComparedWithTheStoredRanking) {
    struct Case {
        int stored;
        bool openedNoWin, wonBigger3;
        int minus3;
    };
    // minus3 is 3 less the stored ranking. An open map that is not won (0) is reported by
    // checkMapOpenedNoWin and does not count as an improvement, so wonBigger3 is false there as
    // well as for 3, where nothing better exists.
    const Case cases[] = {{0, true, false, 3}, {1, false, true, 2}, {2, false, true, 1}, {3, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::openInMemory();
        restart();
        // Maps 0 to 2 are won and map 3 holds the ranking under test, which is why the current map
        // is set to 3 below.
        storeRankings(0, worldOf({{3, 3}, {1, c.stored}}));
        KvUserMap& map = KvUserMap::Instance();
        map.currentMapLevel = 3;
        EXPECT_EQ(map.checkMapOpenedNoWin(), c.openedNoWin);
        EXPECT_EQ(map.checkRankingWonBigger(3), c.wonBigger3);
        EXPECT_EQ(map.getMinusRanking(3), c.minus3);
        EXPECT_FALSE(map.checkRankingWonBigger(c.stored));  // the same result is not better
    }
}

TEST_F(NewPlayer, AResultWithoutAMedalOpensNothingAndNoRankingAboveGoldIsKept) {
    KvUserMap& map = KvUserMap::Instance();
    // A result of Open is accepted without a medal: map 1 stays locked and no map record is
    // written.
    map.setInfoMapLevelId(0, 0, 0, KvUserMapLevel::Open);
    EXPECT_EQ(rankingsOf(0), worldOf({{1, 0}}));
    LogCapture log;
    // 4 lies just above the best ranking. It is refused as a whole, so the map remains open and
    // unwon.
    map.setInfoMapLevelId(0, 0, 0, 4);
    EXPECT_TRUE(log.has(LogLevel::Error, "setInfoMapLevelId: 4 is not a ranking"));
    EXPECT_EQ(rankingsOf(0), worldOf({{1, 0}}));
    // Only the record written while loading is there; neither call added one.
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"KvUserMap"});
}

TEST_F(NewPlayer, WorldsAndMapsOutsideTheGameAreRefusedWithAnError) {
    KvUserMap& map = KvUserMap::Instance();
    // The calls share one KvUserMap, so those that move the current world or map out of range put
    // it back to 0 at the end; otherwise the next case would fail for the wrong reason.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"world 3", [&] { map.setInfoMapLevelId(3, 0, 0, 3); }},
        {"world -1", [&] { map.setInfoMapLevelId(-1, 0, 0, 3); }},
        {"map 20", [&] { map.setInfoMapLevelId(0, 20, 0, 3); }},
        {"map -1", [&] { map.setInfoMapLevelId(0, -1, 0, 3); }},
        {"levels of world 7", [&] { EXPECT_EQ(map.getMaxPassedMapLevelId(7), 0); }},
        {"current map 25", [&] {
             map.currentMapLevel = 25;
             EXPECT_FALSE(map.checkMapOpenedNoWin());
             EXPECT_EQ(map.getMinusRanking(3), 0);
             map.setInfoMapLevelId2(3);
             map.currentMapLevel = 0;
         }},
        {"past the last world", [&] {
             map.currentWorldLevel = 3;
             // No world follows, so the position stays out of range, and the ranking check after
             // it has to cope with that.
             map.NextLevel();
             EXPECT_FALSE(map.checkRankingWonBigger(3));
             EXPECT_EQ(map.currentMapLevel, 0);
             map.currentWorldLevel = 0;
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        LogCapture log;
        call();
        // Each refusal must leave at least one line, and none of a lower level, so a silent
        // refusal fails here.
        EXPECT_FALSE(log.lines().empty());
        for (const qm::LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
    }
    EXPECT_EQ(map.getUserMapWordById(3), nullptr);
    // The refused calls must not have created records for worlds or maps that do not exist.
    EXPECT_EQ(storedKeys(), std::vector<std::string>{"KvUserMap"});
}

// --- records that cannot be read ---

TEST_F(NewPlayer, ADamagedMapRecordCostsOnlyThatMapsMedal) {
    const std::string key = "KvUserMapLevel0_5";
    // The undamaged bytes of the record, from which the "cut short" case takes the first 12.
    Bytes valid = SaveToBinary(mapTree(0, 5, 3));
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The damage goes through the layers in reading order: deciphering, Base64, the binary form,
    // the shape of the tree, the type of a member, the identity of the record and the range of the
    // ranking. "%%%" is enciphered properly, so it fails only at the Base64 inside.
    const Case cases[] = {
        {"not enciphered", [&] { Prefs::SetString(key, "edited by hand"); }},
        {"not Base64", [&] { Prefs::SetString(key, *KvCypher::Encrypt("%%%")); }},
        {"unknown tag", [&] { storeBytes(key, {9, 0, 0}); }},
        {"cut short", [&] { storeBytes(key, Bytes(valid.begin(), valid.begin() + 12)); }},
        {"a leaf", [&] { storeTree(key, JSONNode(3)); }},
        {"ranking not a number", [&] {
             JSONNode t = mapTree(0, 5, 3);
             t["ranking"] = "gold";
             storeTree(key, t);
         }},
        {"another map's record", [&] { storeTree(key, mapTree(0, 6, 3)); }},
        {"another world's record", [&] { storeTree(key, mapTree(1, 5, 3)); }},
        {"ranking above gold", [&] { storeTree(key, mapTree(0, 5, 7)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        // Maps 0 to 7 are won and map 8 is open, so map 5 has later progress that proves it was
        // won.
        storeRankings(0, worldOf({{8, 3}, {1, 0}}));
        storeRankings(1, {2});
        storeTree("KvUserMapWord0", worldTree(0, false));
        // Coins and the rating flag are stored in other records; they are set here to show below
        // that the damage does not spread.
        HeroManage::COIN(40);
        KvUserInfo::IsRatedGame(true);
        // The singletons go before the damage is done, so the next Instance() has to read the
        // damaged record.
        restart();
        c.damage();
        const std::string damaged = Prefs::GetString(key);

        LogCapture log;
        KvUserMap& map = KvUserMap::Instance();
        // Later maps are open, so map 5 was won: bronze is the least it had.
        EXPECT_EQ(rankingsOf(0), worldOf({{5, 3}, {1, 1}, {2, 3}, {1, 0}}));
        EXPECT_EQ(rankingsOf(1), worldOf({{1, 2}}));
        EXPECT_EQ(map.getMaxPassedMapLevelId(0), 8);
        EXPECT_EQ(HeroManage::COIN(), 40);
        EXPECT_TRUE(KvUserInfo::IsRatedGame());
        EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "Record " + key + " cannot be read ("));
        // Nothing is written over it while loading, and a copy is kept.
        EXPECT_EQ(Prefs::GetString(key), damaged);
        EXPECT_EQ(Prefs::GetString(recordStore::unreadableKey(key)), damaged);
        // Map 5 is the only key reported, so its neighbours and the other records were read
        // normally.
        EXPECT_EQ(recordStore::unreadableKeys(), std::vector<std::string>{key});
    }
}

TEST_F(NewPlayer, AProgressRecordMissingAMemberKeepsEveryOtherMember) {
    // Members that are absent (or empty) leave their fields at the defaults;
    // the record is read, so nothing is kept aside or reported.
    struct Case {
        const char* name;
        std::string key;
        JSONNode stored;
        std::vector<int> world0;
        bool world0Passed;
    };
    // Takes the tree by value, so the caller's tree keeps the member.
    auto without = [](JSONNode tree, const char* member) {
        tree.Remove(member);
        return tree;
    };
    JSONNode emptyScore = mapTree(0, 5, 3);
    emptyScore["highScore"] = "";
    const std::vector<int> won = worldOf({{8, 3}, {1, 0}});
    // A missing id or iWorld is accepted because the storage key already says which map it is;
    // only a value that names another map or world makes a record unreadable.
    const Case cases[] = {
        {"a gold map without its score", "KvUserMapLevel0_5", without(mapTree(0, 5, 3), "highScore"), won, false},
        {"a gold map with an empty score", "KvUserMapLevel0_5", emptyScore, won, false},
        {"a map without its index", "KvUserMapLevel0_5", without(mapTree(0, 5, 3), "id"), won, false},
        {"a map without its world", "KvUserMapLevel0_5", without(mapTree(0, 5, 3), "iWorld"), won, false},
        // Later maps are open, so the map was won: bronze is the least it had.
        {"a map without its ranking", "KvUserMapLevel0_5", without(mapTree(0, 5, 3), "ranking"),
         worldOf({{5, 3}, {1, 1}, {2, 3}, {1, 0}}), false},
        {"a passed world without its index", "KvUserMapWord0", without(worldTree(0, true), "id"), won, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        storeRankings(0, worldOf({{8, 3}, {1, 0}}));
        // Replaces one of the records just stored, so the others still give the surrounding
        // progress.
        storeTree(c.key, c.stored);

        LogCapture log;
        KvUserMap& map = KvUserMap::Instance();
        EXPECT_EQ(rankingsOf(0), c.world0);
        EXPECT_EQ(map.getUserMapWordById(0)->passed, c.world0Passed);
        EXPECT_EQ(map.getMaxPassedMapLevelId(0), 8);
        EXPECT_TRUE(recordStore::unreadableKeys().empty());
        EXPECT_FALSE(Prefs::HasKey(recordStore::unreadableKey(c.key)));
        EXPECT_FALSE(log.hasPrefix(LogLevel::Warning, "Record "));
    }
}

TEST_F(NewPlayer, AWorldRecordWithoutItsFlagIsPassedWhenItsMapsProveIt) {
    // All 20 maps are won, which is the proof that stands in for the missing flag.
    storeRankings(0, worldOf({{20, 2}}));
    JSONNode stored = worldTree(0, true);
    stored.Remove("passed");
    storeTree("KvUserMapWord0", stored);
    EXPECT_TRUE(KvUserMap::Instance().getUserMapWordById(0)->passed);
    EXPECT_EQ(KvUserMap::Instance().getMaxPassedMapWordId(), 1);
}

TEST_F(NewPlayer, AnUnreadableMapGetsTheLeastRankingItsNeighboursProve) {
    struct Case {
        const char* name;
        std::vector<int> rankings;
        int damagedMap;
        int expected;
    };
    // An open or won map further on proves a win, so the result is 1. Failing that, a won map
    // before it proves only that it was open, giving 0; otherwise it is locked. Map 0 is open from
    // the start and never falls below 0, and map 19 has no later map to prove a win.
    const Case cases[] = {
        {"a later map is open", worldOf({{5, 3}, {2, 0}}), 5, 1},
        {"the map before is won", worldOf({{5, 3}, {1, 2}}), 5, 0},
        {"the map before is only open", worldOf({{4, 3}, {1, 0}, {1, 1}}), 5, kLocked},
        {"first map, a later one open", worldOf({{1, 2}, {1, 0}}), 0, 1},
        {"first map, nothing else open", worldOf({{1, 2}}), 0, 0},
        {"last map after nineteen wins", worldOf({{20, 3}}), 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        storeRankings(0, c.rankings);
        Prefs::SetString(KvUserMapLevel::storageKey(0, c.damagedMap), "damaged");
        // Only the damaged map may differ from what was stored; the neighbours that serve as proof
        // stay unchanged.
        std::vector<int> expected = c.rankings;
        expected[static_cast<size_t>(c.damagedMap)] = c.expected;
        EXPECT_EQ(rankingsOf(0), expected);
    }
}

TEST_F(NewPlayer, AnUnreadableWorldIsPassedWhenItsMapsOrALaterWorldProveIt) {
    struct Case {
        const char* name;
        std::vector<int> world0, world1;
        bool world1Passed;
        bool expected;
    };
    // Three proofs are tried: the world's last map is won, a map of the next world is won, or the
    // next world is passed. That the next world's first map is open proves nothing, because it is
    // open for a new player too.
    const Case cases[] = {
        {"its last map is won", worldOf({{20, 2}}), worldOf({{1, 0}}), false, true},
        {"a map of the next world is won", worldOf({{19, 2}}), worldOf({{1, 1}, {1, 0}}), false, true},
        {"the next world is passed", worldOf({{3, 2}}), worldOf({{1, 0}}), true, true},
        {"nothing proves it", worldOf({{19, 2}, {1, 0}}), worldOf({{1, 0}}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        storeRankings(0, c.world0);
        storeRankings(1, c.world1);
        storeTree("KvUserMapWord1", worldTree(1, c.world1Passed));
        storeTree("KvUserMapWord0", worldTree(2, true));  // names another world
        KvUserMap& map = KvUserMap::Instance();
        EXPECT_EQ(map.getUserMapWordById(0)->passed, c.expected);
        EXPECT_EQ(map.getUserMapWordById(1)->passed, c.world1Passed);
        // Passed worlds are counted from the front: when only world 0 is passed this is 1, with
        // both it is 2.
        EXPECT_EQ(map.getMaxPassedMapWordId(), int(c.expected) + int(c.world1Passed));
        // Passing the world by inference leaves its maps alone; with only three of them won, the
        // others stay locked.
        EXPECT_EQ(rankingsOf(0), c.world0);
    }
}

TEST_F(NewPlayer, TheFirstUnreadableTextIsTheOneKept) {
    storeRankings(0, worldOf({{6, 3}, {1, 0}}));
    Prefs::SetString("KvUserMapLevel0_5", "first damage");
    // Loading gives map 5 the ranking 1, because map 6 is open, so a win with 3 is an improvement
    // and replaces the damaged text after the copy was taken.
    KvUserMap::Instance().setInfoMapLevelId(0, 5, 0, KvUserMapLevel::Vang);  // rewrites the record
    EXPECT_EQ(storedTree("KvUserMapLevel0_5"), mapTree(0, 5, 3));

    // Damages the rewritten record while the first copy still exists; that copy must not be
    // replaced.
    Prefs::SetString("KvUserMapLevel0_5", "second damage");
    restart();
    LogCapture log;
    KvUserMap::Instance();
    EXPECT_EQ(Prefs::GetString("KvUserMapLevel0_5.unreadable"), "first damage");
    EXPECT_TRUE(log.has(LogLevel::Warning,
                        "Record KvUserMapLevel0_5 cannot be read (it cannot be deciphered); defaults in use, an "
                        "earlier unreadable text is already kept under KvUserMapLevel0_5.unreadable"));
}

// --- the profile ---

TEST_F(NewPlayer, EverySettingOfAProfileFlagWritesWithTheNextRevision) {
    KvUserInfo::IsRatedGame(true);
    EXPECT_EQ(storedTree("userinfo")["revision"].AsInt(), 1);
    // The flag is already true, yet setting it again still writes and raises the revision.
    KvUserInfo::IsRatedGame(true);
    EXPECT_EQ(storedTree("userinfo")["revision"].AsInt(), 2);
    KvUserInfo::IsShowGiftSkillFirst(true);

    restart();
    EXPECT_TRUE(KvUserInfo::IsRatedGame());
    EXPECT_TRUE(KvUserInfo::IsShowGiftSkillFirst());
    EXPECT_EQ(KvUserInfo::Instance().revision, 3);
}

TEST_F(NewPlayer, ProfileMembersTheGameNeverChangesAreKeptThroughAWrite) {
    // The values differ from the defaults wherever a reset would otherwise go unseen, for example
    // numHeart is 7 and not 5.
    JSONNode stored;
    stored["revision"] = 4;
    stored["userid"] = 77;
    stored["exp"] = 30;
    stored["isShowRateGame"] = true;
    stored["isShowGiftSkillFirst"] = false;
    stored["wordRank"] = 2;
    stored["username"] = "Linh";
    stored["numHeart"] = 7;
    stored["numMission"] = 1;
    stored["numCoin"] = 9;
    stored["numDiamond"] = 3;
    stored["bestScoreClassic"] = 1200;
    stored["bestScoreTurbo"] = 800;
    storeTree("userinfo", stored);

    EXPECT_TRUE(KvUserInfo::IsRatedGame());
    KvUserInfo::IsShowGiftSkillFirst(true);
    // The write may change two members only: the revision, from 4 to 5, and the flag that was set.
    // Comparing the bytes covers the order of the members as well.
    JSONNode expected = stored;
    expected["revision"] = 5;
    expected["isShowGiftSkillFirst"] = true;
    EXPECT_EQ(storedBytes("userinfo"), SaveToBinary(expected));
}

TEST_F(NewPlayer, AStoredProfileIsTakenOnlyWithAHigherRevision) {
    struct Case {
        int revision;
        bool taken;
    };
    // The built-in defaults have revision 0, so a stored profile needs at least 1: 0 and -3 are
    // passed over and 2 is taken.
    for (const Case& c : {Case{0, false}, Case{-3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.revision);
        Prefs::openInMemory();
        restart();
        // Writes a full profile with the flag set, which is then edited; the flag shows later
        // whether the stored profile or the defaults were used.
        KvUserInfo::IsRatedGame(true);
        JSONNode stored = storedTree("userinfo");
        stored["revision"] = c.revision;
        stored["username"] = "";  // an empty text leaves the field as it is
        storeTree("userinfo", stored);
        restart();
        EXPECT_EQ(KvUserInfo::IsRatedGame(), c.taken);
        EXPECT_EQ(KvUserInfo::Instance().username, "noname");
        // A profile passed over for its revision is readable, so it is not reported as damaged.
        EXPECT_TRUE(recordStore::unreadableKeys().empty());
    }
}

TEST_F(NewPlayer, AProfileMissingMembersKeepsItsFlags) {
    // A profile written without the members after "isShowGiftSkillFirst":
    // the flags are taken, so the rating and first-gift rewards are not paid
    // again.
    JSONNode stored;
    stored["revision"] = 6;
    stored["isShowRateGame"] = true;
    stored["isShowGiftSkillFirst"] = true;
    stored["username"] = "Linh";
    storeTree("userinfo", stored);

    EXPECT_TRUE(KvUserInfo::IsRatedGame());
    EXPECT_TRUE(KvUserInfo::IsShowGiftSkillFirst());
    EXPECT_EQ(KvUserInfo::Instance().username, "Linh");
    EXPECT_EQ(KvUserInfo::Instance().numHeart, 5);
    EXPECT_TRUE(recordStore::unreadableKeys().empty());
    // Writing continues from the stored revision, 6 to 7, and fills in the absent members with
    // their defaults.
    KvUserInfo::IsRatedGame(true);
    EXPECT_EQ(storedTree("userinfo")["revision"].AsInt(), 7);
    EXPECT_EQ(storedTree("userinfo")["bestScoreTurbo"].Value(), "0");
}

TEST_F(NewPlayer, AnUnreadableProfileIsKeptAsideAndTheDefaultsApply) {
    struct Case {
        const char* name;
        std::function<void(JSONNode&)> edit;
    };
    // The revision is the one member whose absence makes the profile unreadable; other members may
    // be absent but must have a fitting type when present.
    const Case cases[] = {
        {"no revision", [](JSONNode& t) { t.Remove("revision"); }},
        {"a number that is no number", [](JSONNode& t) { t["numHeart"] = "five"; }},
        {"a flag that is a list", [](JSONNode& t) { t["isShowRateGame"] = JSONNode::Array(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        JSONNode stored;
        stored["revision"] = 6;
        stored["isShowRateGame"] = true;
        stored["numHeart"] = 5;
        c.edit(stored);
        storeTree("userinfo", stored);
        const std::string damaged = Prefs::GetString("userinfo");

        EXPECT_FALSE(KvUserInfo::IsRatedGame());
        // Loading the defaults leaves the damaged text in place; only the write below replaces it.
        EXPECT_EQ(Prefs::GetString("userinfo"), damaged);
        KvUserInfo::IsShowGiftSkillFirst(true);
        // The new profile starts from the defaults, so its revision is 1 and not 7.
        EXPECT_EQ(storedTree("userinfo")["revision"].AsInt(), 1);
        EXPECT_EQ(Prefs::GetString("userinfo.unreadable"), damaged);
    }
}

// --- values kept aside before anything replaces them ---

TEST_F(NewPlayer, AnUnreadableGameRecordIsKeptAsideBeforeItIsWritten) {
    // The game's record is written as soon as the progress loads, so the
    // copy has to be taken before that write.
    Prefs::SetString("KvUserMap", "damaged");
    KvUserMap::Instance();
    EXPECT_EQ(Prefs::GetString("KvUserMap.unreadable"), "damaged");
    EXPECT_EQ(storedTree("KvUserMap")["revision"].AsInt(), 1);
    EXPECT_EQ(recordStore::unreadableKeys(), std::vector<std::string>{"KvUserMap"});
}

TEST_F(NewPlayer, ARecordStoredAsANumberIsKeptAsideAsANumber) {
    // A key holding an integer where a record's text belongs is not absent:
    // it is kept, kind and all, and the record's first write replaces it.
    for (const std::string key : {"Ombrix.Quillmere", "userinfo", "KvUserMapLevel0_0", "KvUserMapWord0", "KvUserMap"}) {
        SCOPED_TRACE(key);
        Prefs::openInMemory();
        restart();
        Prefs::SetInt(key, 480);
        // Three singletons read these records between them, so all are loaded, whichever key holds
        // the number.
        KvUserMap::Instance();
        KvUserInfo::Instance();
        HeroManage::Instance();
        EXPECT_EQ(Prefs::KindOf(key + ".unreadable"), qm::PrefKind::Int);
        EXPECT_EQ(Prefs::GetInt(key + ".unreadable"), 480);
        EXPECT_EQ(recordStore::newlyDamagedKeys(), std::vector<std::string>{key});
    }
}

TEST_F(NewPlayer, DamageAlreadyKeptAsideInAnEarlierRunIsNoNews) {
    Prefs::SetString("KvUserMapLevel0_3", "damaged");
    KvUserMap::Instance();
    EXPECT_EQ(recordStore::newlyDamagedKeys(), std::vector<std::string>{"KvUserMapLevel0_3"});
    // The damaged text is still in the store, as loading does not overwrite a map record, so this
    // run meets the same damage again.
    restart();
    KvUserMap::Instance();
    // unreadableKeys lists whatever this run could not read, while newlyDamagedKeys leaves out
    // damage that matches the copy already kept.
    EXPECT_EQ(recordStore::unreadableKeys(), std::vector<std::string>{"KvUserMapLevel0_3"});
    EXPECT_TRUE(recordStore::newlyDamagedKeys().empty());
    // Other damage of the same record is news again.
    Prefs::SetString("KvUserMapLevel0_3", "damaged again");
    restart();
    KvUserMap::Instance();
    EXPECT_EQ(recordStore::newlyDamagedKeys(), std::vector<std::string>{"KvUserMapLevel0_3"});
    EXPECT_EQ(Prefs::GetString("KvUserMapLevel0_3.unreadable"), "damaged");
}

TEST_F(NewPlayer, ACrashDuringAWinLeavesTheProgressBeforeOrAfterIt) {
    // Winning the last map writes the map and passes its world; winning an
    // earlier one writes it and opens the next. A kill after any of those
    // writes leaves all of them or none.
    const std::string dir = prefs_crash::freshDir("win");
    const std::string file = dir + "/prefs.db";
    struct Case {
        int map;
        int writes;
        std::vector<int> before;
    };
    // Map 19 is open and the rest are won, so its win writes the map and the world. In the other
    // vector map 18 is open and map 19 locked, so its win writes two maps.
    const std::vector<int> lastOpen = worldOf({{19, 2}, {1, 0}});
    const std::vector<int> nextLocked = worldOf({{18, 2}, {1, 0}});
    for (const Case& c : {Case{18, 1, nextLocked}, Case{18, 2, nextLocked}, Case{19, 1, lastOpen},
                          Case{19, 2, lastOpen}}) {
        SCOPED_TRACE(std::to_string(c.map) + " after " + std::to_string(c.writes));
        std::filesystem::remove(file);
        Prefs::open(file);
        restart();
        storeRankings(0, c.before);
        // The store is closed and the singletons are dropped, so the call below opens the file
        // itself and loads the progress from it.
        Prefs::close();
        restart();
        // The extra 1 stands for the game record written on loading, so c.writes counts the writes
        // of the win itself. With 2, the kill comes after the third write in all.
        ASSERT_TRUE(prefs_crash::killedAfterWrites(file, 1 + c.writes, [&] {
            KvUserMap::Instance();  // writes the game's record first
            KvUserMap::Instance().setInfoMapLevelId(0, c.map, 0, KvUserMapLevel::Vang);
        }));
        Prefs::open(file);
        restart();
        // The earlier rankings are expected even when both writes were made, so the win must not
        // become lasting piece by piece.
        EXPECT_EQ(rankingsOf(0), c.before);
        EXPECT_FALSE(KvUserMap::Instance().getUserMapWordById(0)->passed);
        // Closed so that the next round can delete the file and begin with a new one.
        Prefs::close();
        restart();
    }
    std::filesystem::remove_all(dir);
    // The directory is gone, so the test ends with an in-memory store open and not a closed one.
    Prefs::openInMemory();
}
