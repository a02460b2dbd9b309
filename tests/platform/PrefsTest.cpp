#include "UniqueName.h"
#include "platform/DataDir.h"
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace qm;

namespace {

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
    EXPECT_EQ(Prefs::GetInt("x", 5), 5);
    Prefs::openInMemory();
}

TEST(DataDir, EnvironmentChoosesAndCreatesTheDirectory) {
    std::string dir = tempDir("datadir") + "/nested/deeper";
    const char* old = std::getenv("QUILLMERE_DATA_DIR");
    std::string saved = old ? old : "";
    ::setenv("QUILLMERE_DATA_DIR", dir.c_str(), 1);
    EXPECT_EQ(dataDirectory(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    ::unsetenv("QUILLMERE_DATA_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(dataDirectory(), dir + "/quillmere");
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (old) ::setenv("QUILLMERE_DATA_DIR", saved.c_str(), 1);
    std::filesystem::remove_all(std::filesystem::path(dir).parent_path().parent_path());
}
