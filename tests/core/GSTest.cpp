/*
 * Runs the global game state against an in-memory preference store and checks both the fields of
 * GS and what the store holds afterwards. A load test seeds raw values first and then calls
 * GS::ensureLoaded(), because the load must find them in place. A restart is played by
 * GS::resetForTests(), which forgets the loaded fields but leaves the store, followed by another
 * ensureLoaded(). Plain settings are looked up with Prefs, while the share marks and win times go
 * through KvStorageLocal, so a raw text written with Prefs under one of those keys acts as a value
 * that does not decipher.
 */
#include "GSTestSupport.h"

#include "platform/Log.h"
#include "storage/KvStorageLocal.h"
#include "storage/RecordStore.h"
#include "text/TxtTrans.h"
#include "platform/Application.h"

#include <functional>
#include <map>

using qm::LogCapture;
using qm::LogLevel;
using qm::Prefs;

namespace {
// Gives the stored form of forty unused win-time slots: 40 zeros and 39 semicolons, 79 characters,
// with no separator at the end. The loop starts at 1 because the first zero is already in the
// text.
std::string zerosJoined() {
    std::string s = "0";
    for (int i = 1; i < 40; ++i) s += ";0";
    return s;
}
} // namespace

using GSLoad = FreshPlayer;

TEST_F(GSLoad, FirstStartWritesExactlyTheDefaults) {
    // The capture must exist before the load, since the log lines checked at the end are written
    // during it.
    LogCapture log;
    GS::ensureLoaded();

    auto entries = Prefs::entries();
    std::map<std::string, qm::PrefEntry> byKey;
    // Indexed by key so that the checks do not depend on the order in which the store lists its
    // entries.
    for (auto& e : entries) byKey[e.key] = e;
    const std::map<std::string, int> plainInts = {{"isSoundOn", 1},     {"GuideStep", 0},      {"GuideShare", 0},
                                                  {"shareGuideMenu", 0}, {"isSetPlayTime", 0}, {"dontAskSettime", 0}};
    for (auto& [key, value] : plainInts) {
        SCOPED_TRACE(key);
        // Leaves the test before byKey[key] is used on a missing key, which would insert an empty
        // entry and make the next checks report a misleading value.
        ASSERT_TRUE(byKey.count(key));
        EXPECT_EQ(byKey[key].kind, qm::PrefKind::Int);
        EXPECT_EQ(byKey[key].intValue, value);
    }
    ASSERT_TRUE(byKey.count("language"));
    EXPECT_EQ(byKey["language"].text, "EN");
    EXPECT_EQ(KvStorageLocal::GetString("shareMapList"), std::string(40, '0'));
    EXPECT_EQ(KvStorageLocal::GetString("shareMenu"), "0");
    EXPECT_EQ(KvStorageLocal::GetString("timeWinList"), zerosJoined());
    // Nothing else: the play-time texts and lengths are written only with a limit.
    EXPECT_EQ(entries.size(), plainInts.size() + 1 + 3);

    EXPECT_TRUE(TxtTrans::isSetLanguageFirstTime);
    EXPECT_TRUE(log.has("Start guideStep = 0"));
    EXPECT_TRUE(log.has("setLanguage: EN"));
    EXPECT_TRUE(log.has("timeWinMapList: " + zerosJoined()));
}

TEST_F(GSLoad, SecondStartReadsWhatTheFirstWrote) {
    GS::ensureLoaded();
    GS::setSound(false);
    GS::saveLanguage("JP");
    // Step 94 counts as finished and survives a reload. An unfinished step such as 37 would come
    // back as 0 and could not show that the value was saved.
    GS::guideStep = 94;
    GS::SaveGuideStep();
    GS::setShareThisMap(1, 3);
    // Memory is cleared but the store is kept, so the values checked below can come only from what
    // was written.
    GS::resetForTests();

    GS::ensureLoaded();
    EXPECT_FALSE(GS::isSoundOn);
    EXPECT_EQ(GS::language, "JP");
    EXPECT_EQ(TxtTrans::currentLang, "JP");
    EXPECT_FALSE(TxtTrans::isSetLanguageFirstTime);
    EXPECT_EQ(GS::guideStep, 94);
    EXPECT_TRUE(GS::checkShareThisMap(1, 3));
}

TEST_F(GSLoad, InterruptedTutorialRestartsFromTheFirstStep) {
    Prefs::SetInt("GuideStep", 37);
    LogCapture log;
    GS::ensureLoaded();
    EXPECT_EQ(GS::guideStep, 0);
    // The fallback of -1 tells a stored 0 from a missing key: the restart has to be written back,
    // not just applied in memory.
    EXPECT_EQ(Prefs::GetInt("GuideStep", -1), 0);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Restart guideStep = 37"));
}

TEST_F(GSLoad, FinishedTutorialStaysFinished) {
    Prefs::SetInt("GuideStep", 94);
    GS::ensureLoaded();
    EXPECT_EQ(GS::guideStep, 94);
}

TEST_F(GSLoad, BadTimeWinListsResetToZeros) {
    struct Case {
        const char* name;
        std::string stored;
        std::string warning;  // empty: no warning expected
    };
    // Dropping the first two characters, "0;", leaves 39 numbers, one short of the required 40.
    std::string thirtyNine = zerosJoined().substr(2);
    std::string badPart = zerosJoined();
    // Index 2 is the second number, so the text becomes "0;x;0" and so on. It still has 40 parts,
    // which leaves the number parsing as the reason for the reset.
    badPart.replace(2, 1, "x");
    const Case cases[] = {
        {"empty", "", ""},
        {"39 parts", thirtyNine, ""},
        {"41 parts", zerosJoined() + ";0", ""},
        {"not a number", badPart, "getTimeWinMapList Error: Input string was not in a correct format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store and unloaded state are both needed for a case to start clean; otherwise the
        // zeros written by the case before could pass for this one's result.
        Prefs::openInMemory();
        GS::resetForTests();
        KvStorageLocal::SetString("timeWinList", c.stored);
        LogCapture log;
        GS::ensureLoaded();
        for (int v : GS::timeWinMapList) EXPECT_EQ(v, 0);
        EXPECT_EQ(KvStorageLocal::GetString("timeWinList"), zerosJoined());
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.has(LogLevel::Warning, c.warning));
        }
    }
}

TEST_F(GSLoad, UndecipherableValuesFallBackWithoutLosingTheRest) {
    // Prefs stores the text as it is, past KvStorageLocal, so the loaders meet something that was
    // never enciphered.
    Prefs::SetString("timeWinList", "not@cipher$text");
    Prefs::SetString("shareMapList", "garbage");
    Prefs::SetString("shareMenu", "garbage");
    // A usable value beside three unusable ones shows that one failed record does not end the load
    // or reset its neighbours.
    Prefs::SetInt("GuideStep", 94);
    LogCapture log;
    GS::ensureLoaded();
    EXPECT_EQ(GS::shareMapList, std::string(40, '0'));
    EXPECT_EQ(GS::shareMenu, 0);
    EXPECT_EQ(GS::guideStep, 94);
    EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "GetInt() Cannot parse int for key shareMenu; Error: "));
    EXPECT_EQ(KvStorageLocal::GetString("timeWinList"), zerosJoined());
}

TEST_F(GSLoad, AStoredValueThatIsResetIsKeptAsideFirst) {
    // What the loaders cannot use is copied under "<key>.unreadable", exactly
    // as stored, before anything writes over it.
    std::string badPart = zerosJoined();
    badPart.replace(2, 1, "x");
    struct Case {
        const char* name;
        std::string key;
        // Puts the unusable value in place. It runs inside the loop once the store has been
        // emptied, so it has to be a function and not a value prepared beforehand.
        std::function<void()> store;
    };
    // Two ways for a record to be unusable are mixed here: Prefs writes a raw text or the wrong
    // kind, and KvStorageLocal writes a text that deciphers but has the wrong length or content.
    // The lambda that captures badPart by reference relies on badPart outliving this table.
    const Case cases[] = {
        {"win times that do not decipher", "timeWinList", [] { Prefs::SetString("timeWinList", "not@cipher$text"); }},
        {"win times that are a number", "timeWinList", [] { Prefs::SetInt("timeWinList", 57); }},
        {"39 win times", "timeWinList", [] { KvStorageLocal::SetString("timeWinList", zerosJoined().substr(2)); }},
        {"a win time that is no number", "timeWinList", [&] { KvStorageLocal::SetString("timeWinList", badPart); }},
        {"shares that do not decipher", "shareMapList", [] { Prefs::SetString("shareMapList", "garbage"); }},
        {"shares of the wrong length", "shareMapList", [] { KvStorageLocal::SetString("shareMapList", "0101"); }},
        {"shares that are not marks", "shareMapList",
         [] { KvStorageLocal::SetString("shareMapList", std::string(39, '0') + "x"); }},
        {"a menu share that does not decipher", "shareMenu", [] { Prefs::SetString("shareMenu", "garbage"); }},
        {"a menu share that is a number", "shareMenu", [] { Prefs::SetInt("shareMenu", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        GS::resetForTests();
        recordStore::resetForTests();
        c.store();
        // Taken before the load, which may write over the record. Both getters are called whatever
        // the kind is, so no branch is needed later: the copy must answer both just as the
        // original did.
        const auto kind = Prefs::KindOf(c.key);
        const std::string text = Prefs::GetString(c.key);
        const int number = Prefs::GetInt(c.key);
        LogCapture log;
        GS::ensureLoaded();
        // A later share or win writes a fresh value; the old one stays aside.
        GS::setShareThisMap(0, 0);
        GS::setShareMennu();
        GS::setTimeWinList();
        const std::string aside = c.key + ".unreadable";
        EXPECT_EQ(Prefs::KindOf(aside), kind);
        EXPECT_EQ(Prefs::GetString(aside), text);
        EXPECT_EQ(Prefs::GetInt(aside), number);
        EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "Record " + c.key + " cannot be read ("));
        // Exactly one key is expected. Neither the records missing from this store nor the three
        // later writes may be reported as damaged.
        EXPECT_EQ(recordStore::newlyDamagedKeys(), std::vector<std::string>{c.key});
    }
}

TEST_F(GSLoad, ASettingStoredAsTheOtherKindIsKeptAsideBeforeItIsReplaced) {
    struct Case {
        std::string key;
        bool storeNumber;  // else a text
    };
    const Case cases[] = {{"language", true},          {"GuideStep", false},        {"isSoundOn", false},
                          {"timeStartPlayTime", true}, {"timePlayTime", false},     {"GuideShare", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Prefs::openInMemory();
        GS::resetForTests();
        recordStore::resetForTests();
        Prefs::SetInt("isSetPlayTime", 1);
        // The same 37 is stored as a number or as a text, whichever the setting does not use, so
        // one expected text serves both kinds below.
        if (c.storeNumber) Prefs::SetInt(c.key, 37);
        else Prefs::SetString(c.key, "37");
        LogCapture log;
        GS::ensureLoaded();
        // These calls save the settings anew, so a copy that still holds 37 afterwards must have
        // been made before the old value was replaced.
        GS::saveLanguage("VN");
        GS::savePlayTime(true, 60, 60, false);
        GS::FinishGuide();
        GS::setSound(true);
        GS::SaveGuideShare();
        const std::string aside = c.key + ".unreadable";
        EXPECT_EQ(Prefs::KindOf(aside), c.storeNumber ? qm::PrefKind::Int : qm::PrefKind::String);
        EXPECT_EQ(c.storeNumber ? std::to_string(Prefs::GetInt(aside)) : Prefs::GetString(aside), "37");
        EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "Record " + c.key + " cannot be read ("));
    }
}

TEST_F(GSLoad, StoredWinTimesLoadIntoTheirSlots) {
    std::string list = "0;0;57";
    // The literal fills slots 0 to 2 and the loop adds slots 3 to 39, with 12 in the last. That
    // covers an inner slot and the upper end of the range, and the text must come back unchanged.
    for (int i = 3; i < 40; ++i) list += (i == 39 ? ";12" : ";0");
    KvStorageLocal::SetString("timeWinList", list);
    GS::ensureLoaded();
    EXPECT_EQ(GS::timeWinMapList[2], 57);
    EXPECT_EQ(GS::timeWinMapList[39], 12);
    EXPECT_EQ(GS::timeWinListText(), list);
}

using GSOps = FreshPlayer;

TEST_F(GSOps, ShareBookkeepingUsesTheMapSlot) {
    GS::ensureLoaded();
    GS::shareMapList = std::string(40, '0');
    // The 40 slots are two worlds of 20 maps, both counted from 0, so world 1, map 3 is slot 1 *
    // 20 + 3 = 23. World 0, map 3 is slot 3 and stays unmarked.
    GS::shareMapList[23] = '1';
    EXPECT_TRUE(GS::checkShareThisMap(1, 3));
    EXPECT_FALSE(GS::checkShareThisMap(0, 3));
    GS::setShareThisMap(0, 0);
    std::string expected(40, '0');
    expected[0] = '1';
    expected[23] = '1';
    EXPECT_EQ(GS::shareMapList, expected);
    EXPECT_EQ(KvStorageLocal::GetString("shareMapList"), expected);
    // The third world keeps no share slots: nothing changes, nothing breaks.
    GS::setShareThisMap(2, 0);
    // By the same sum this would be slot 40, one past the last index of 39, so the world has to be
    // checked before the text is indexed.
    EXPECT_FALSE(GS::checkShareThisMap(2, 0));
    EXPECT_EQ(GS::shareMapList, expected);

    GS::setShareMennu();
    EXPECT_EQ(KvStorageLocal::GetInt("shareMenu"), 1);
    LogCapture log;
    GS::setShareMenuGuide();
    EXPECT_EQ(Prefs::GetInt("shareGuideMenu"), 3);
    EXPECT_TRUE(log.has("setShareMenuGuide: 3"));
}

TEST_F(GSOps, BestWinTimeKeepsTheFastestGameSeconds) {
    GS::ensureLoaded();
    struct Case {
        int stored;
        int expected;
    };
    // A stored 0 means no win yet, so the new time replaces it although 0 is smaller. 80 is slower
    // and gives way, 45 is faster and stays, and an equal 57 changes nothing.
    const Case cases[] = {{0, 57}, {80, 57}, {45, 45}, {57, 57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GS::timeWinMapList[2] = c.stored;
        GS::setStartTimeThisMap();
        // Moving the start back gives the elapsed time without running the game clock. The
        // fraction is cut off, not rounded, so 57.9 counts as 57.
        GS::timeStartThisMap -= 57.9f;  // the battle took 57.9 game seconds
        GS::setTimeWinThisMap(0, 2);
        EXPECT_EQ(GS::timeWinMapList[2], c.expected);
    }
    // Slot 2 holds 57 after the last case. Seven characters cover the first three slots with their
    // separators, and value_or turns a missing record into a failed comparison.
    EXPECT_EQ(KvStorageLocal::GetString("timeWinList").value_or("").substr(0, 7), "0;0;57;");
}

TEST_F(GSOps, WinTimeOutsideTheFirstTwoWorldsOnlyLogs) {
    GS::ensureLoaded();
    LogCapture log;
    GS::setTimeWinThisMap(2, 0);
    EXPECT_TRUE(log.has(LogLevel::Error, "setTimeWinThisMap() but world = 2"));
    for (int v : GS::timeWinMapList) EXPECT_EQ(v, 0);
}

TEST_F(GSOps, PauseRemembersTheSpeedBeforeTheFirstPause) {
    GS::setTimeScale(GS::TimeStatusValue::PLAYX2);
    EXPECT_EQ(qm::Time::timeScale(), 2);
    GS::setTimeScale(GS::TimeStatusValue::PAUSE);
    // A second pause must not store PAUSE as the speed to return to; otherwise the double speed
    // chosen before would be lost.
    GS::setTimeScale(GS::TimeStatusValue::PAUSE);
    EXPECT_EQ(qm::Time::timeScale(), 0);
    EXPECT_EQ(GS::timeStatus, GS::TimeStatusValue::PAUSE);
    EXPECT_EQ(GS::lastTimeStatusBeforePause, GS::TimeStatusValue::PLAYX2);
    // The number 7 is to be ignored: speed and status both stay as the pause left them.
    GS::setTimeScale(static_cast<GS::TimeStatusValue>(7));
    EXPECT_EQ(qm::Time::timeScale(), 0);
    EXPECT_EQ(GS::timeStatus, GS::TimeStatusValue::PAUSE);
    GS::setTimeScale(GS::TimeStatusValue::PLAYX1);
    EXPECT_EQ(qm::Time::timeScale(), 1);
}

TEST(GSLookups, DefenderNames) {
    // Unlisted ids such as 0, 40090 and 41010 fall back to the general name, while 41000 and 41005
    // share one.
    const std::pair<int, const char*> cases[] = {{40011, "Heiha"}, {40023, "Hapai"}, {40083, "Putaw"},
                                                 {41005, "Tokat"}, {41000, "Tokat"}, {41010, "Defender"},
                                                 {40090, "Defender"}, {0, "Defender"}};
    for (auto& [id, name] : cases) EXPECT_EQ(GS::GetNameHero(id), name) << id;
}

TEST(GSLookups, FireSpittingLastsLongerAtHigherLevels) {
    EXPECT_FLOAT_EQ(GS::getTimeDragonSpitFire(1), 1.0f);
    EXPECT_FLOAT_EQ(GS::getTimeDragonSpitFire(2), 1.25f);
    EXPECT_FLOAT_EQ(GS::getTimeDragonSpitFire(3), 1.5f);
    // Levels 1 to 3 rise in steps of 0.25 from 1.0; a level beyond them gets the value of level 1
    // again.
    EXPECT_FLOAT_EQ(GS::getTimeDragonSpitFire(7), 1.0f);
}

TEST(GSLookups, LevelNumberTextIsOneBasedWithTwoDigits) {
    KvUserMap& map = KvUserMap::Instance();
    // Both indexes count from 0 and the text from 1, so world 1 and map 19 give "02_20".
    map.currentWorldLevel = 1;
    map.currentMapLevel = 19;
    EXPECT_EQ(GS::getLevelNumberString(), "02_20");
    map.currentWorldLevel = 0;
    map.currentMapLevel = 2;
    EXPECT_EQ(GS::getLevelNumberString(), "01_03");
    // The instance outlives this test, so the map goes back to 0 for whatever runs later. The
    // world is 0 already.
    map.currentMapLevel = 0;
}

TEST(GSLookups, NoNetworkLogsAWarning) {
    qm::Application::setReachabilityOverride(false);
    LogCapture log;
    EXPECT_FALSE(GS::InternetStatus());
    EXPECT_TRUE(log.has(LogLevel::Warning, "No Internet access!!!"));
    qm::Application::setReachabilityOverride(true);
    EXPECT_TRUE(GS::InternetStatus());
    // An empty optional takes the forced answer away, so it cannot reach later tests.
    qm::Application::setReachabilityOverride(std::nullopt);
}
