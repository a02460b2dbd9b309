/*
 * Checks the settings store and the choice of the data directory, first in plain use and then
 * after kills and damage to the file. The store is one static state shared by all the tests, so
 * tests that open a file close it, delete its directory and go back to an in-memory store for
 * whoever runs next. The damage tests write a known store, close it, change bytes of the file
 * directly, and then open it again to see what was recovered and reported.
 */
#include "UniqueName.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrefsTestSupport.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace qm;

namespace {

// Only names the directory and clears away anything already there; it does not create it, so the
// caller or the code under test has to.
std::string tempDir(const char* tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("qm-" + std::string(tag) + "-" + qmtest::uniqueSuffix());
    std::filesystem::remove_all(dir);
    return dir.string();
}

} // namespace

TEST(Prefs, KeepsIntegersAndTextsApartAndOverwrites) {
    Prefs::openInMemory();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 7), 7);
    Prefs::SetInt("a", -3);
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a"), -3);
    // Reading a key as the other kind gives the default, as on the phone stores.
    EXPECT_EQ(Prefs::GetString("a", "none"), "none");
    // A key holds one value of one kind, so the text replaces the integer. It reads back unchanged
    // only if it is stored as a value and never becomes part of an SQL statement.
    Prefs::SetString("a", "text with 'quotes'; DROP TABLE prefs; --");
    EXPECT_EQ(Prefs::GetString("a"), "text with 'quotes'; DROP TABLE prefs; --");
    EXPECT_EQ(Prefs::GetInt("a", 9), 9);
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST(Prefs, SurvivesReopeningTheFile) {
    std::string dir = tempDir("prefs");
    ASSERT_TRUE(ensureDirectory(dir));
    std::string file = dir + "/prefs.db";
    ASSERT_TRUE(Prefs::open(file));
    Prefs::SetInt("GuideStep", 94);
    Prefs::SetString("language", "VN");
    Prefs::Save();
    // Closing first makes the second open read the values from the file instead of from state
    // still held in memory.
    Prefs::close();

    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::GetInt("GuideStep"), 94);
    EXPECT_EQ(Prefs::GetString("language"), "VN");
    auto all = Prefs::entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "GuideStep");
    EXPECT_EQ(all[0].kind, PrefKind::Int);
    EXPECT_EQ(all[1].text, "VN");
    Prefs::close();
    std::filesystem::remove_all(dir);
    Prefs::openInMemory();
}

TEST(Prefs, UnopenableFileFallsBackToMemoryWithoutCrashing) {
    EXPECT_FALSE(Prefs::open("/proc/definitely/not/here/prefs.db"));
    // Nothing open: reads give defaults, writes are dropped.
    EXPECT_FALSE(Prefs::HasKey("x"));
    Prefs::SetInt("x", 1);
    // Getting the default of 5 instead of 1 shows that the write was dropped without an error
    // reaching the caller.
    EXPECT_EQ(Prefs::GetInt("x", 5), 5);
    Prefs::openInMemory();
}

TEST(DataDir, EnvironmentChoosesAndCreatesTheDirectory) {
    // Two levels are missing, so the directory must be created together with its parents.
    std::string dir = tempDir("datadir") + "/nested/deeper";
    const char* old = std::getenv("QUILLMERE_DATA_DIR");
    // The value is copied because a later setenv may invalidate the pointer from getenv. The
    // pointer itself is only used afterwards to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    ::setenv("QUILLMERE_DATA_DIR", dir.c_str(), 1);
    EXPECT_EQ(dataDirectory(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    ::unsetenv("QUILLMERE_DATA_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // The first variable names the directory itself, while this one names a shared base to which
    // an own folder is added. The first one was unset above so that the choice falls through to
    // this one.
    EXPECT_EQ(dataDirectory(), dir + "/quillmere");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (old) ::setenv("QUILLMERE_DATA_DIR", saved.c_str(), 1);
    // Goes up two levels from nested/deeper, back to the directory that tempDir named.
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path().parent_path());
}

// --- crashes and damaged store files ---

namespace {

// A store file holding `keys` texts and as many integers, closed so that
// everything is in the main file.
void writeStore(const std::string& file, int keys) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Prefs::open(file));
    for (int i = 0; i < keys; ++i) {
        // Each text is 200 copies of one letter, so a test can find a row by its bytes: text5 is
        // all F. With 30 keys the letters A to D occur twice. The integers are 7 times their
        // number, so the right value can be worked out from the key.
        Prefs::SetString("text" + std::to_string(i), std::string(200, static_cast<char>('A' + i % 26)));
        Prefs::SetInt("int" + std::to_string(i), i * 7);
    }
    Prefs::close();
}

std::vector<std::string> damagedCopies(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // Matches names that begin with the prefix and leaves out the write-ahead log copied
        // beside a damaged store, so each damaged store counts once.
        if (name.rfind("prefs.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

} // namespace

TEST(Prefs, ABatchIsStoredWholeOrNotAtAllWhenTheGameIsKilled) {
    std::string dir = prefs_crash::freshDir("batch");
    std::string file = dir + "/prefs.db";
    ASSERT_TRUE(Prefs::open(file));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 1);
    Prefs::close();
    // Changes two old values and adds a new key, so a batch stored in part would show up as a mix
    // of old and new. The commit comes when the outer batch goes out of scope at the end.
    auto write = [] {
        Prefs::Batch outer;
        Prefs::SetInt("a", 2);
        {
            Prefs::Batch inner;  // nested: only the outer one commits
            Prefs::SetInt("b", 2);
        }
        Prefs::SetString("c", "new");
    };
    // Each kill comes at a later write of the same batch, and each time the reopened store must
    // still hold the old values, which also makes it the right start for the next round.
    for (int writes = 1; writes <= 3; ++writes) {
        SCOPED_TRACE(writes);
        ASSERT_TRUE(prefs_crash::killedAfterWrites(file, writes, write));
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        EXPECT_EQ(Prefs::GetInt("b"), 1);
        EXPECT_FALSE(Prefs::HasKey("c"));
        Prefs::close();
    }
    // With a limit of 4 the helper reports no kill: the batch ran to its end, so now the new
    // values must be there.
    ASSERT_FALSE(prefs_crash::killedAfterWrites(file, 4, write));
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(Prefs::GetString("c"), "new");
    // The earlier kills must not have left anything that opening the store treats as damage.
    EXPECT_FALSE(Prefs::takeRecovery());
    Prefs::close();
    std::filesystem::remove_all(dir);
    Prefs::openInMemory();
}

TEST(Prefs, AnOverwrittenOrDeletedSettingLeavesNothingOfItselfInTheFile) {
    std::string dir = prefs_crash::freshDir("forgotten");
    std::string file = dir + "/prefs.db";
    // Letters that the filler rows do not use, so a long run of them in the files can only come
    // from these two values.
    const std::string overwritten(300, 'Q'), deleted(300, 'Z');
    ASSERT_TRUE(Prefs::open(file));
    // Enough rows that the table spills over several pages and moves its
    // rows around as it grows.
    Prefs::SetString("name", overwritten);
    Prefs::SetString("gone", deleted);
    for (int i = 0; i < 40; ++i) Prefs::SetString("row" + std::to_string(i), std::string(200, 'a'));
    Prefs::SetString("name", "short");
    Prefs::DeleteKey("gone");
    Prefs::close();
    // Joins all files in the directory, so remains in a side file next to the store are found as
    // well.
    std::string everything;
    for (const auto& e : std::filesystem::directory_iterator(dir)) everything += prefs_crash::contents(e.path().string());
    // Searches for 100 of the 300 characters, so a leftover that has been partly written over is
    // still noticed.
    EXPECT_EQ(everything.find(overwritten.substr(0, 100)), std::string::npos);
    EXPECT_EQ(everything.find(deleted.substr(0, 100)), std::string::npos);
    ASSERT_TRUE(Prefs::open(file));
    EXPECT_EQ(Prefs::GetString("name"), "short");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    Prefs::close();
    std::filesystem::remove_all(dir);
    Prefs::openInMemory();
}

TEST(Prefs, CopyKeyKeepsTheKindAndValueAsStored) {
    Prefs::openInMemory();
    Prefs::SetInt("n", -12);
    // An empty text is still a stored value: its copy must exist as a text and not count as
    // absent.
    Prefs::SetString("t", "");
    EXPECT_TRUE(Prefs::CopyKey("n", "n2"));
    EXPECT_TRUE(Prefs::CopyKey("t", "t2"));
    EXPECT_FALSE(Prefs::CopyKey("absent", "x"));
    EXPECT_EQ(Prefs::KindOf("n2"), PrefKind::Int);
    EXPECT_EQ(Prefs::GetInt("n2"), -12);
    EXPECT_EQ(Prefs::KindOf("t2"), PrefKind::String);
    // The failed copy must not have created its target.
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_EQ(Prefs::KindOf("x"), std::nullopt);
}

TEST(Prefs, ADamagedKeyIndexIsRebuiltAndNoKeyIsStoredTwice) {
    std::string dir = prefs_crash::freshDir("index");
    std::string file = dir + "/prefs.db";
    writeStore(file, 30);
    auto [root, pageSize] = prefs_crash::rootPage(file, "sqlite_autoindex_prefs_1");
    // SQLite counts pages from 1, and page 1 carries the file header. Page root therefore ends at
    // root * pageSize: with root 3 and pages of 4096 bytes, the last quarter runs from 11264 to
    // 12288.
    ASSERT_GT(root, 1);
    // Scramble the cells of the index's first page (they fill it from its
    // end); the table is untouched.
    prefs_crash::overwrite(file, static_cast<long>(root) * pageSize - pageSize / 4, std::string(pageSize / 4, '\x5a'));
    // Taken before opening, since opening rebuilds the store; the copy set aside must match these
    // bytes exactly.
    const std::string damaged = prefs_crash::contents(file);

    qm::LogCapture log;
    ASSERT_TRUE(Prefs::open(file));
    auto rec = Prefs::takeRecovery();
    ASSERT_TRUE(rec);
    EXPECT_TRUE(rec->complete);
    EXPECT_FALSE(rec->inMemory);
    // 30 texts and 30 integers: the table itself was not harmed, so nothing may be lost.
    EXPECT_EQ(rec->rowsRestored, 60);
    EXPECT_EQ(prefs_crash::contents(rec->damagedCopy), damaged);
    EXPECT_EQ(damagedCopies(dir), std::vector<std::string>{rec->damagedCopy});
    EXPECT_FALSE(Prefs::takeRecovery());  // told once
    EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Error, "Prefs: the store " + file + " is damaged ("));

    // Every key is found, so writing one replaces it instead of adding a
    // second row beside it.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Prefs::GetInt("int" + std::to_string(i)), i * 7);
    // A key missing from the index would be added as a new row here and make 61 entries; a found
    // one is replaced and the count stays at 60.
    Prefs::SetInt("int3", 99);
    EXPECT_EQ(Prefs::entries().size(), 60u);
    EXPECT_EQ(Prefs::checkProblems(), "");
    Prefs::close();
    std::filesystem::remove_all(dir);
    Prefs::openInMemory();
}

TEST(Prefs, ADamagedStoreIsRebuiltFromWhatCanBeReadAndSaysWhatWasLost) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> damage;
        bool complete;
        // Bounds and not exact counts, since how many rows share the scrambled page depends on the
        // layout. At least one row must be lost and one kept; with the file's header overwritten
        // nothing can be read, so both are 0.
        int minRows, maxRows;
    };
    const Case cases[] = {
        {"a table page scrambled", [](const std::string& file) {
             // The table spans several pages: scramble the one that holds
             // the text of "text5".
             const int pageSize = prefs_crash::rootPage(file, "prefs").second;
             // Among 30 keys only text5 is made of this letter, so the match is certain to lie in
             // its row.
             const size_t at = prefs_crash::contents(file).find(std::string(200, 'F'));
             ASSERT_NE(at, std::string::npos);
             // The integer division rounds down to the start of the page: an offset of 9000 with
             // pages of 4096 bytes gives 8192.
             prefs_crash::overwrite(file, static_cast<long>(at / pageSize) * pageSize, std::string(pageSize, '\x33'));
         }, false, 1, 59},
        {"not a store at all", [](const std::string& file) { prefs_crash::overwrite(file, 0, std::string(100, 'x')); }, false, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = prefs_crash::freshDir("damaged");
        std::string file = dir + "/prefs.db";
        writeStore(file, 30);
        c.damage(file);
        const std::string damaged = prefs_crash::contents(file);

        ASSERT_TRUE(Prefs::open(file));
        auto rec = Prefs::takeRecovery();
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->complete, c.complete);
        EXPECT_GE(rec->rowsRestored, c.minRows);
        EXPECT_LE(rec->rowsRestored, c.maxRows);
        // The number reported must be what the store now really holds.
        EXPECT_EQ(static_cast<int>(Prefs::entries().size()), rec->rowsRestored);
        // What was kept has its stored value, and the damaged file is kept
        // as it was.
        for (const PrefEntry& e : Prefs::entries()) {
            if (e.kind == PrefKind::Int) {
                // Drops the three letters of the prefix and works out the expected value: int12
                // must hold 84.
                EXPECT_EQ(e.intValue, std::stoi(e.key.substr(3)) * 7) << e.key;
            }
        }
        EXPECT_EQ(prefs_crash::contents(rec->damagedCopy), damaged);
        EXPECT_EQ(Prefs::checkProblems(), "");
        // Written into the rebuilt store and read after reopening, to show that it is the file
        // that was repaired and not just a copy in memory.
        Prefs::SetInt("after", 1);
        Prefs::close();

        // The rebuilt store opens cleanly the next time.
        ASSERT_TRUE(Prefs::open(file));
        EXPECT_FALSE(Prefs::takeRecovery());
        EXPECT_EQ(Prefs::GetInt("after"), 1);
        Prefs::close();
        std::filesystem::remove_all(dir);
    }
    Prefs::openInMemory();
}
