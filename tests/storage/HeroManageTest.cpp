// The roster: a new player's purse and defenders, choosing and buying,
// Mother Tree skill charges, the stored bytes, and damaged records.
#include "RecordsTestSupport.h"

#include "platform/Log.h"

#include <functional>

using qm::LogCapture;
using qm::Prefs;

namespace {

// The Prefs key the roster is stored under. A record that cannot be read, in whole or in part, is
// also copied to this key with ".unreadable" added.
const std::string kKey = "Ombrix.Quillmere";

// The stored form written out by hand: chosen, owned, coins, charges.
JSONNode rosterTree(const std::vector<int>& chosen, const std::vector<int>& owned, int coins,
                    const std::vector<int>& charges) {
    JSONNode tree = JSONNode::Array();
    const std::vector<int> coinList = {coins};
    // The order here fixes which part is which: the parts carry no names, so swapping two lists
    // would swap their meaning.
    for (const std::vector<int>* list : {&chosen, &owned, &coinList, &charges}) {
        JSONNode object = JSONNode::Object();
        for (size_t i = 0; i < list->size(); ++i) object[std::to_string(i)] = (*list)[i];
        tree.Add(object);
    }
    return tree;
}

} // namespace

TEST_F(NewPlayer, FirstUseWritesTheNewPlayersRoster) {
    HeroManage& roster = HeroManage::Instance();
    EXPECT_EQ(HeroManage::COIN(), 12);
    EXPECT_EQ(roster.ownHero, std::vector<int>{40011});
    EXPECT_EQ(roster.heroList, std::vector<int>{40011});
    EXPECT_EQ(roster.teemoSkillNum, (std::array<int, 5>{2, 1, 1, 1, 1}));

    // Nothing has been changed through the roster yet, so its first use alone must have stored
    // these bytes. Comparing bytes and not trees also pins down tags and member order.
    EXPECT_EQ(storedBytes(kKey), SaveToBinary(newPlayerRoster()));
}

// Defenders come back in the order they were added, 40031 before 40021, not sorted by id. Skill
// 84001 fills slot 3, so its one charge plus 6 gives 7.
TEST_F(NewPlayer, ALaterStartReadsTheRosterBack) {
    HeroManage& first = HeroManage::Instance();
    first.addOwnHero(40031);
    first.addOwnHero(40021);
    first.addUseHero(40021);
    first.PlusTeemoSkill(84001, 6);
    HeroManage::COIN(95);

    // The reference taken before this point is not used again; the roster is fetched anew so that
    // its values come from the stored record.
    restart();
    HeroManage& again = HeroManage::Instance();
    EXPECT_EQ(again.ownHero, (std::vector<int>{40011, 40031, 40021}));
    EXPECT_EQ(again.heroList, (std::vector<int>{40011, 40021}));
    EXPECT_EQ(again.teemoSkillNum, (std::array<int, 5>{2, 1, 1, 7, 1}));
    EXPECT_EQ(HeroManage::COIN(), 95);
    EXPECT_EQ(storedBytes(kKey), SaveToBinary(rosterTree({40011, 40021}, {40011, 40031, 40021}, 95, {2, 1, 1, 7, 1})));
}

TEST_F(NewPlayer, MembersAreReadByPositionNotByName) {
    JSONNode stored;
    // The names are chosen to mislead: "7" is no valid place in a list of two, and "x" is no
    // number at all. Only the order in which members were set decides the result.
    stored[0]["7"] = 40041;
    stored[0]["x"] = 40011;
    stored[1]["b"] = 40011;
    stored[1]["a"] = 40041;
    stored[2]["coin"] = 30;
    // Stores e=4, d=3, c=2, b=1, a=0 in that order, so slot 0 gets 4. Going by sorted names would
    // give 0, 1, 2, 3, 4 instead.
    for (const char* k : {"e", "d", "c", "b", "a"}) stored[3][k] = k[0] - 'a';
    storeTree(kKey, stored);

    HeroManage& roster = HeroManage::Instance();
    EXPECT_EQ(roster.heroList, (std::vector<int>{40041, 40011}));
    EXPECT_EQ(roster.ownHero, (std::vector<int>{40011, 40041}));
    EXPECT_EQ(roster.coin, 30);
    EXPECT_EQ(roster.teemoSkillNum, (std::array<int, 5>{4, 3, 2, 1, 0}));
}

TEST_F(NewPlayer, CoinsAreStoredAtEverySetting) {
    // 12 + 5 = 17, then 17 - 20 = -3. Each setting is looked up in the store straight away, with
    // no separate save call between.
    HeroManage::COIN(HeroManage::COIN() + 5);
    EXPECT_EQ(storedTree(kKey)[2]["0"].AsInt(), 17);
    HeroManage::COIN(HeroManage::COIN() - 20);  // buyers check the price first; nothing stops this here
    EXPECT_EQ(storedTree(kKey)[2]["0"].AsInt(), -3);
    restart();
    EXPECT_EQ(HeroManage::COIN(), -3);
}

TEST_F(NewPlayer, BuyingADefenderStoresItOnceOnly) {
    HeroManage& roster = HeroManage::Instance();
    EXPECT_FALSE(roster.isBoughtHero(40051));
    roster.addOwnHero(40051);
    EXPECT_TRUE(roster.isBoughtHero(40051));
    EXPECT_FALSE(roster.isUseHero(40051));  // owning is not choosing
    // Comparing the whole record shows that buying added 40051 to the owned part and left the
    // chosen part, coins and charges alone.
    EXPECT_EQ(storedTree(kKey), rosterTree({40011}, {40011, 40051}, 12, {2, 1, 1, 1, 1}));

    // The sentinel takes the record's place in the store, so finding it still there proves that
    // the next call wrote nothing. Buying an owned defender again must neither write nor add a
    // second entry.
    putSentinel(kKey);
    roster.addOwnHero(40051);
    EXPECT_TRUE(stillSentinel(kKey));
    EXPECT_EQ(roster.ownHero, (std::vector<int>{40011, 40051}));
}

TEST_F(NewPlayer, AtMostFiveDefendersAreChosen) {
    HeroManage& roster = HeroManage::Instance();
    // A new player already has 40011 chosen, so these four fill the five places. The check before
    // each one shows there is room up to the last.
    for (int id : {40021, 40031, 40041, 40051}) {
        EXPECT_TRUE(roster.CanAddHeroUse());
        roster.addUseHero(id);
    }
    EXPECT_FALSE(roster.CanAddHeroUse());

    putSentinel(kKey);
    LogCapture log;
    // A sixth defender is refused with a warning, and a repeated one is ignored. One sentinel
    // check after both calls covers the two of them.
    roster.addUseHero(40061);
    EXPECT_TRUE(log.has(qm::LogLevel::Warning, "addUseHero(40061): 5 defenders are chosen already"));
    roster.addUseHero(40031);  // already chosen
    EXPECT_TRUE(stillSentinel(kKey));
    EXPECT_EQ(roster.heroList, (std::vector<int>{40011, 40021, 40031, 40041, 40051}));

    roster.removeUseHero(40041);
    EXPECT_TRUE(roster.CanAddHeroUse());
    EXPECT_FALSE(roster.isUseHero(40041));
    // The newcomer goes to the end of the list and does not take the place 40041 had: 40051 moves
    // up to index 3 and 40061 gets index 4.
    roster.addUseHero(40061);
    EXPECT_EQ(roster.heroList, (std::vector<int>{40011, 40021, 40031, 40051, 40061}));
}

TEST_F(NewPlayer, RemovingADefenderStoresTheListWithoutAGap) {
    HeroManage& roster = HeroManage::Instance();
    for (int id : {40021, 40031, 40041}) roster.addUseHero(id);
    roster.removeUseHero(40021);
    const JSONNode stored = storedTree(kKey);
    // Only part 0 of this tree is compared, so the empty owned and charge lists and the zero coins
    // have no bearing on the test.
    const JSONNode expected = rosterTree({40011, 40031, 40041}, {}, 0, {});
    EXPECT_EQ(stored[0], expected[0]);
    // The list held 40011, 40021, 40031, 40041 under "0" to "3". Once 40021 is gone, 40031 moves
    // from "2" to "1" and 40041 from "3" to "2", so no old name is left over.
    EXPECT_EQ(stored[0].Keys(), (std::vector<std::string>{"0", "1", "2"}));

    // Removing one that is not chosen still writes.
    putSentinel(kKey);
    roster.removeUseHero(40081);
    EXPECT_FALSE(stillSentinel(kKey));
    EXPECT_EQ(storedTree(kKey)[0].Count(), 3);
}

TEST_F(NewPlayer, AnEmptyChoiceIsStoredAsAnEmptyObjectAndReadBack) {
    HeroManage::Instance().removeUseHero(40011);
    Bytes chosen;
    appendCount(chosen, 2, 0);
    const Bytes stored = storedBytes(kKey);
    ASSERT_GE(stored.size(), 10u);
    // The record opens with the outer array's tag and four-byte count, bytes 0 to 4. The chosen
    // part follows in bytes 5 to 9 as tag 2 and a count of 0. The size check above keeps these
    // iterators within the data.
    EXPECT_EQ(Bytes(stored.begin() + 5, stored.begin() + 10), chosen);

    restart();
    // Choosing nobody is a valid state, not damage: loading must not put the starting defender
    // 40011 back.
    EXPECT_TRUE(HeroManage::Instance().heroList.empty());
    EXPECT_EQ(HeroManage::COIN(), 12);  // read, not started afresh
    EXPECT_TRUE(recordStore::unreadableKeys().empty());
}

TEST_F(NewPlayer, OnlyTheFiveMotherTreeSkillsHaveASlot) {
    const std::pair<int, int> slots[] = {{81001, 0}, {82001, 1}, {83001, 2}, {84001, 3}, {85001, 4}};
    for (auto [id, slot] : slots) EXPECT_EQ(HeroManage::teemoSkillSlot(id), slot) << id;
    // Near misses on every side: one step below and above the range (80001, 86001), one off a
    // valid id (81000, 81002), a defender's id, zero and a negated skill. Dividing by 1000 alone
    // would wrongly give 81002 the slot of 81001.
    for (int id : {86001, 80001, 81002, 81000, 40011, 0, -81001})
        EXPECT_EQ(HeroManage::teemoSkillSlot(id), std::nullopt) << id;
}

TEST_F(NewPlayer, SpendingASkillChargeStopsAtZero) {
    HeroManage& roster = HeroManage::Instance();
    // Skill 83001 has slot 2, which starts with a single charge, so the first use succeeds and
    // stores 0, and the second finds nothing to spend.
    EXPECT_TRUE(roster.UseTeemoSkill(83001));
    EXPECT_EQ(roster.teemoSkillNum[2], 0);
    EXPECT_EQ(storedTree(kKey)[3]["2"].AsInt(), 0);

    putSentinel(kKey);
    LogCapture log;
    EXPECT_FALSE(roster.UseTeemoSkill(83001));
    EXPECT_TRUE(log.has("out of num"));
    // An id without a slot gives the same false as an empty slot. The sentinel below shows that
    // neither failed use wrote the record.
    EXPECT_FALSE(roster.UseTeemoSkill(86001));
    EXPECT_TRUE(stillSentinel(kKey));
    EXPECT_EQ(roster.teemoSkillNum, (std::array<int, 5>{2, 1, 0, 1, 1}));
}

TEST_F(NewPlayer, AddingSkillChargesStoresTheRoster) {
    HeroManage& roster = HeroManage::Instance();
    // Without a count one charge is added: slot 0 goes from 2 to 3, while slot 4 goes from 1 to 1
    // + 10 = 11.
    roster.PlusTeemoSkill(81001);
    roster.PlusTeemoSkill(85001, 10);
    EXPECT_EQ(roster.teemoSkillNum, (std::array<int, 5>{3, 1, 1, 1, 11}));
    EXPECT_EQ(storedTree(kKey), rosterTree({40011}, {40011}, 12, {3, 1, 1, 1, 11}));

    // An id that is no skill changes nothing but still writes the record.
    putSentinel(kKey);
    roster.PlusTeemoSkill(86001);
    EXPECT_EQ(storedTree(kKey), rosterTree({40011}, {40011}, 12, {3, 1, 1, 1, 11}));
}

TEST_F(NewPlayer, ADamagedRosterStartsAfreshWithoutDestroyingTheStoredOne) {
    // Each value differs from a new player's, so a damaged record that was accepted after all
    // would show up in the coins and the chosen list.
    const JSONNode good = rosterTree({40021}, {40011, 40021}, 480, {5, 5, 5, 5, 5});
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // Edits a copy, so that one case's damage does not carry over into the next.
    auto storeEdited = [&](const std::function<void(JSONNode&)>& edit) {
        JSONNode t = good;
        edit(t);
        storeTree(kKey, t);
    };
    // The damage goes from the outer layer inwards: the encryption, the Base64 text, the binary
    // tags, then trees that decode well but have the wrong shape. The last two cases break part 2
    // itself, which costs the whole roster; a coin member that merely is no number reads as 0 in a
    // later test.
    const Case cases[] = {
        {"stored with another key", [&] {
             KvCypher::setPassPhrase("another phrase");
             storeTree(kKey, good);
             // The usual phrase must be back before the roster loads; otherwise the record would
             // decrypt and there would be no damage to find.
             KvCypher::setPassPhrase(KvCypher::kDefaultPassPhrase);
         }},
        {"not Base64", [&] { Prefs::SetString(kKey, *KvCypher::Encrypt("AgE=AAAA")); }},
        {"unknown tag", [&] { storeBytes(kKey, {8}); }},
        {"an object", [&] { storeTree(kKey, good[0]); }},
        {"three parts", [&] {
             JSONNode three = JSONNode::Array();
             for (int i = 0; i < 3; ++i) three.Add(good[i]);
             storeTree(kKey, three);
         }},
        {"no coins", [&] { storeEdited([](JSONNode& t) { t[2] = JSONNode::Object(); }); }},
        {"coins that are a leaf", [&] { storeEdited([](JSONNode& t) { t[2] = JSONNode(480); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store first and a restart second, so nothing kept in memory from
        // the last case is used.
        Prefs::openInMemory();
        restart();
        // A second record next to the roster, checked further down to show that the roster's
        // damage does not reach it.
        KvUserMap::Instance().setInfoMapLevelId(0, 0, 0, KvUserMapLevel::Vang);
        c.damage();
        const std::string damaged = Prefs::GetString(kKey);

        LogCapture log;
        HeroManage& roster = HeroManage::Instance();
        EXPECT_EQ(roster.coin, 12);
        EXPECT_EQ(roster.heroList, std::vector<int>{40011});
        EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Warning, "Record Ombrix.Quillmere cannot be read ("));
        EXPECT_EQ(Prefs::GetString(kKey), damaged);  // not written over while loading
        EXPECT_EQ(Prefs::GetString(kKey + ".unreadable"), damaged);

        // The progress is untouched, and the first change stores a readable roster.
        restart();
        EXPECT_EQ(KvUserMap::Instance().getUserMapWordById(0)->lstMapLevel[0].ranking, 3);
        // Setting the coins stores the whole roster, which replaces the damaged text with a
        // readable one of 12 + 1 = 13 coins. The copy under ".unreadable" must outlive that write.
        HeroManage::COIN(HeroManage::COIN() + 1);
        EXPECT_EQ(storedTree(kKey), rosterTree({40011}, {40011}, 13, {2, 1, 1, 1, 1}));
        EXPECT_EQ(Prefs::GetString(kKey + ".unreadable"), damaged);
    }
}

TEST_F(NewPlayer, PartsAndChargesBeyondTheRostersAreIgnored) {
    JSONNode stored = rosterTree({40021}, {40011, 40021}, 77, {1, 2, 3, 4, 5, 6});
    // A fifth part on top of the sixth charge. Neither makes the record unreadable, and the first
    // five charges and four parts are taken as usual.
    stored.Add(JSONNode::Object());
    storeTree(kKey, stored);
    HeroManage& roster = HeroManage::Instance();
    EXPECT_EQ(roster.coin, 77);
    EXPECT_EQ(roster.teemoSkillNum, (std::array<int, 5>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(recordStore::unreadableKeys().empty());
}

TEST_F(NewPlayer, ARosterIsReadMemberByMemberSoOneBadMemberCostsOnlyItself) {
    // Each member of a part by its integer view: a member that is no number
    // reads as 0; charge member k fills slot k, a slot without one has none.
    struct Case {
        const char* name;
        std::function<void(JSONNode&)> edit;
        std::vector<int> chosen, owned;
        int coins;
        std::array<int, 5> charges;
        bool lost = true;  // something could not be read
    };
    // Each edit starts from charges 5, 4, 3, 2, 1. With four charges slot 4 becomes 0, not the 1 a
    // new player has: gaps are not filled from the starting roster.
    const Case cases[] = {
        {"a defender that is no number", [](JSONNode& t) { t[1]["1"] = "elf"; }, {40021}, {40011, 0}, 480,
         {5, 4, 3, 2, 1}},
        {"coins that are no number", [](JSONNode& t) { t[2]["0"] = "lots"; }, {40021}, {40011, 40021}, 0,
         {5, 4, 3, 2, 1}},
        {"four charges", [](JSONNode& t) { t[3] = rosterTree({}, {}, 0, {5, 4, 3, 2})[3]; }, {40021},
         {40011, 40021}, 480, {5, 4, 3, 2, 0}},
        {"no charges", [](JSONNode& t) { t[3] = JSONNode::Object(); }, {40021}, {40011, 40021}, 480, {0, 0, 0, 0, 0}},
        {"a charge that is a list", [](JSONNode& t) { t[3]["2"] = JSONNode::Array(); }, {40021}, {40011, 40021}, 480,
         {5, 4, 0, 2, 1}},
        {"chosen defenders stored as a list", [](JSONNode& t) {
             // A list is read by position just as an object is, so 40031 arrives intact and
             // nothing counts as lost.
             t[0] = JSONNode::Array();
             t[0].Add(JSONNode(40031));
         }, {40031}, {40011, 40021}, 480, {5, 4, 3, 2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::openInMemory();
        restart();
        JSONNode stored = rosterTree({40021}, {40011, 40021}, 480, {5, 4, 3, 2, 1});
        c.edit(stored);
        storeTree(kKey, stored);
        const std::string original = Prefs::GetString(kKey);

        LogCapture log;
        HeroManage& roster = HeroManage::Instance();
        EXPECT_EQ(roster.heroList, c.chosen);
        EXPECT_EQ(roster.ownHero, c.owned);
        EXPECT_EQ(roster.coin, c.coins);
        EXPECT_EQ(roster.teemoSkillNum, c.charges);
        // A record read in part is not listed as unreadable; it appears under the newly damaged
        // keys instead, and only if something was lost.
        EXPECT_TRUE(recordStore::unreadableKeys().empty());
        // Not written while loading; what the next write drops is kept aside.
        EXPECT_EQ(Prefs::GetString(kKey), original);
        EXPECT_EQ(Prefs::GetString(kKey + ".unreadable"), c.lost ? original : "");
        EXPECT_EQ(log.hasPrefix(qm::LogLevel::Warning, "Record Ombrix.Quillmere read in part ("), c.lost);
        EXPECT_EQ(recordStore::newlyDamagedKeys(), c.lost ? std::vector<std::string>{kKey} : std::vector<std::string>{});
    }
}
