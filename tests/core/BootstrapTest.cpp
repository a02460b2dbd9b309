// Start-up: everything a first start loads is loaded, and the report says
// which stored records could not be read.
#include "GSTestSupport.h"

#include "core/Bootstrap.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/RecordStore.h"
#include "storage/RecordsTestSupport.h"

#include <algorithm>

namespace {

// Loads the global state as a start of the game does and checks the lines that describe it. Each
// test first saves good values through the real classes, then spoils the stored text behind their
// backs, drops the copies held in memory and loads again. Without that drop the second load could
// answer from memory and never meet the damage.
class Startup : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        KvUserInfo::resetForTests();
        HeroManage::resetForTests();
        recordStore::resetForTests();
    }
    void TearDown() override {
        KvUserMap::resetForTests();
        KvUserInfo::resetForTests();
        HeroManage::resetForTests();
        recordStore::resetForTests();
        FreshPlayer::TearDown();
    }
    // Looks for a whole line, not a part of one, in a report made afresh on each call.
    static bool reports(const std::string& line) {
        auto lines = bootstrap::describeLoadedState();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(Startup, ReportsTheRecordsThatCouldNotBeRead) {
    bootstrap::loadGlobalState();
    KvUserMap::Instance().setInfoMapLevelId(0, 0, 0, KvUserMapLevel::Vang);
    HeroManage::COIN(70);
    qm::Prefs::SetString("KvUserMapLevel0_0", "damaged");
    qm::Prefs::SetString("Ombrix.Quillmere", "damaged too");
    KvUserMap::resetForTests();
    HeroManage::resetForTests();

    bootstrap::loadGlobalState();
    // The 70 saved above is lost with its record, so this is the default amount.
    EXPECT_TRUE(reports("coins: 12"));
    // Map 1 was opened by the win, so map 0 keeps at least bronze.
    EXPECT_TRUE(reports("world 0: 0 gold, 0 silver, 1 bronze, 1 open, 18 locked"));
    EXPECT_TRUE(reports("unreadable records (defaults in use, stored texts kept under <key>.unreadable): "
                        "KvUserMapLevel0_0, Ombrix.Quillmere"));
}

TEST_F(Startup, ReportsTheRecordsReadOnlyInPart) {
    bootstrap::loadGlobalState();
    HeroManage::COIN(70);
    // One field is spoiled and the rest of the tree stays valid. The coins therefore survive as
    // 70, while no defender counts as owned.
    JSONNode roster = storedTree(HeroManage::keyStorage);
    roster[1]["0"] = "elf";
    storeTree(HeroManage::keyStorage, roster);
    HeroManage::resetForTests();

    bootstrap::loadGlobalState();
    EXPECT_TRUE(reports("coins: 70"));
    EXPECT_TRUE(reports("defenders owned: 0"));
    EXPECT_TRUE(reports("records read in part (stored texts kept under <key>.unreadable): Ombrix.Quillmere"));
}
