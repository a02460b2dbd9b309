/*
 * Checks how a resource name becomes a file under the root folder: which names are refused, how a
 * table is found with or without its extension, and which root is worked out from an executable's
 * path. The tests that need files build small trees in the system's temporary directory and remove
 * them at the end. The root belongs to the whole process, so the test that moves it saves the old
 * one first and sets it again afterwards.
 */
#include "UniqueName.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qm;

TEST(Resources, RefusesPathsThatLeaveTheRoot) {
    const char* bad[] = {"../secret", "csv/../../etc/passwd", "/etc/passwd", "csv\\Hero", "", ".."};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        LogCapture log;
        EXPECT_FALSE(Resources::loadText(p));
        EXPECT_TRUE(log.has(LogLevel::Error, std::string("Resources: refused path ") + p));
    }
}

TEST(Resources, FindsTextWithOrWithoutItsExtension) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("qm-res-test-" + qmtest::uniqueSuffix());
    fs::create_directories(root / "csv");
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before loadText looks for it.
    std::ofstream(root / "csv" / "Hero.csv") << "a,b\n";
    std::string saved = Resources::root();
    Resources::setRoot(root.string());
    EXPECT_EQ(Resources::loadText("csv/Hero"), "a,b\n");
    EXPECT_EQ(Resources::loadText("csv/Hero.csv"), "a,b\n");
    EXPECT_FALSE(Resources::loadText("csv/Monster"));
    // A dot inside a name is not an escape.
    EXPECT_TRUE(Resources::isSafePath("Effects/..hidden/x"));
    Resources::setRoot(saved);
    fs::remove_all(root);
}

TEST(Resources, AnInstalledProgramFindsTheAssetsBesideItsOwnFolder) {
    namespace fs = std::filesystem;
    const fs::path prefix = fs::temp_directory_path() / ("qm-res-installed-" + qmtest::uniqueSuffix());
    fs::remove_all(prefix);
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "quillmere" / "csv");
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "other" / "share" / "quillmere");  // no tables in it
    fs::create_directories(prefix / "other" / "bin");
    const struct {
        fs::path executable;
        fs::path root;  // empty: not an installed layout
    } cases[] = {
        {prefix / "bin" / "quillmere", prefix / "share" / "quillmere"},
        {prefix / "bin" / "quillmere-cli", prefix / "share" / "quillmere"},
        {prefix / "games" / "quillmere", {}},           // not a bin folder
        {prefix / "other" / "bin" / "quillmere", {}},  // a share folder without the game's tables
        {"quillmere", {}},                              // no folder at all
        {"", {}},
    };
    // An empty root becomes an empty string here, so the last four rows expect installedRoot to
    // answer with nothing instead of a guess.
    for (const auto& c : cases)
        EXPECT_EQ(Resources::installedRoot(c.executable.string()), c.root.string()) << c.executable;
    fs::remove_all(prefix);
}
