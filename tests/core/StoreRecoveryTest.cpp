// What the player is told about saved progress found damaged: a store file
// rebuilt whole, one rebuilt with a part missing, a record that could not
// be read, and nothing at all for a store in good order.
#include "core/StoreRecovery.h"

#include "GSTestSupport.h"
#include "core/Bootstrap.h"
#include "platform/PrefsTestSupport.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/RecordStore.h"
#include "text/TxtTrans.h"

#include <filesystem>

using qm::Prefs;

namespace {

// Works on a store in a real file, because the damage is done to bytes on disk. A test calls
// play() to leave a closed file with known progress, damages it, calls start() to open it as a
// later run would, and then asks for the notice.
class StoreRecovery : public FreshPlayer {
protected:
    // The base goes first, since it resets the state on which the language choice is made. The
    // language is fixed because the tests compare whole English texts.
    void SetUp() override {
        FreshPlayer::SetUp();
        TxtTrans::SetLang("EN");
        dir_ = prefs_crash::freshDir("notice");
        file_ = dir_ + "/prefs.db";
        forget();
    }
    // The store is closed before its directory is deleted, and one in memory is opened before the
    // base cleans up.
    void TearDown() override {
        forget();
        Prefs::close();
        std::filesystem::remove_all(dir_);
        Prefs::openInMemory();
        FreshPlayer::TearDown();
    }
    // A later start of the game: nothing loaded, the store opened afresh.
    void start() {
        // Forgetting must come before opening: forget() takes any pending recovery report, and
        // afterwards it would swallow the one this opening makes.
        forget();
        Prefs::open(file_);
    }
    // Resets the holders of loaded progress so that their next use reads the store again. The
    // result of takeRecovery() is dropped on purpose; the call serves to clear a report left by an
    // earlier opening.
    static void forget() {
        GS::resetForTests();
        KvUserMap::resetForTests();
        KvUserInfo::resetForTests();
        HeroManage::resetForTests();
        recordStore::resetForTests();
        Prefs::takeRecovery();
    }
    // A player with some progress, the store closed.
    void play() {
        start();
        bootstrap::loadGlobalState();
        // The 250 coins and the ranking of the first map are the marks by which later checks
        // recognise this progress.
        HeroManage::COIN(250);
        KvUserMap::Instance().setInfoMapLevelId(0, 0, 0, KvUserMapLevel::Bac);
        EXPECT_FALSE(takeStoreRecoveryNotice());
        Prefs::close();
    }
    std::string dir_, file_;
};

} // namespace

TEST_F(StoreRecovery, AStoreInGoodOrderTellsNothing) {
    play();
    start();
    EXPECT_FALSE(takeStoreRecoveryNotice());
    EXPECT_EQ(HeroManage::COIN(), 250);
}

TEST_F(StoreRecovery, AStoreRebuiltWholeSaysTheProgressWasRestoredOnce) {
    play();
    // This is the index SQLite makes by itself for a unique key of the table. Its contents can be
    // derived from the table's rows, so damage here loses no progress.
    auto [root, pageSize] = prefs_crash::rootPage(file_, "sqlite_autoindex_prefs_1");
    // SQLite counts pages from 1, so page root ends at root * pageSize, and its last quarter is
    // overwritten. With root 3 and pages of 4096 bytes, that is bytes 11264 to 12287. Cell
    // contents fill a page from its end, so the damage hits real entries.
    prefs_crash::overwrite(file_, static_cast<long>(root) * pageSize - pageSize / 4, std::string(pageSize / 4, 'Z'));

    start();
    auto notice = takeStoreRecoveryNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->restored);
    EXPECT_EQ(notice->title, "Saved progress");
    EXPECT_EQ(notice->message, "Your saved progress on this device was damaged. It has been restored.");
    EXPECT_EQ(HeroManage::COIN(), 250);
    EXPECT_EQ(KvUserMap::Instance().getUserMapWordById(0)->lstMapLevel[0].ranking, KvUserMapLevel::Bac);
    EXPECT_FALSE(takeStoreRecoveryNotice());
}

TEST_F(StoreRecovery, ProgressThatCouldNotBeRestoredIsSaidSo) {
    struct Case {
        const char* name;
        // Called with the store closed, after play() and before the next start.
        std::function<void(const std::string& file)> damage;
    };
    // The damage comes at three levels: the start of the file, by which SQLite recognises a
    // database; the page at the root of the table itself; and one record inside an otherwise valid
    // file.
    const Case cases[] = {
        {"the store is no store", [](const std::string& file) { prefs_crash::overwrite(file, 0, std::string(64, 'x')); }},
        {"the table is scrambled", [](const std::string& file) {
             auto [root, pageSize] = prefs_crash::rootPage(file, "prefs");
             // Page root begins at (root - 1) * pageSize, so the page is overwritten from its
             // first byte to its last. For root 2 and 4096 bytes, that is 4096 to 8191.
             prefs_crash::overwrite(file, static_cast<long>(root - 1) * pageSize, std::string(pageSize, '\x33'));
         }},
        {"the roster is damaged", [](const std::string& file) {
             Prefs::open(file);
             Prefs::SetString(HeroManage::keyStorage, "damaged");
             Prefs::close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, so nothing left by the case before can be opened or
        // rebuilt.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        play();
        c.damage(file_);

        start();
        auto notice = takeStoreRecoveryNotice();
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->restored);
        EXPECT_EQ(notice->message, TxtTrans::k03_ProgressNotRestored);
        EXPECT_FALSE(takeStoreRecoveryNotice());
        // The next start has nothing new to tell.
        Prefs::close();
        start();
        EXPECT_FALSE(takeStoreRecoveryNotice());
    }
}

TEST_F(StoreRecovery, TheNoticeSpeaksThePlayersLanguage) {
    play();
    Prefs::open(file_);
    Prefs::SetString(HeroManage::keyStorage, "damaged");
    // SetUp() chose English, so a Japanese title shows that the stored language is applied before
    // the texts of the notice are picked.
    Prefs::SetString(GS::str_language, "JP");
    Prefs::close();
    start();
    auto notice = takeStoreRecoveryNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "セーブデータ");
}
