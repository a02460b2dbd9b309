// The developer tool, run as a player's machine would run it: a fresh data
// directory, the real binary, its JSON read back.
#include "UniqueName.h"
#include "CliRun.h"
#include "storage/JSONBinary.h"
#include "storage/KvCypher.h"
#include "storage/RecordsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Starts the tool on a data directory of the test's own and judges it by its exit status, its
// printed lines and its JSON dump of the preferences. Each test runs init first, except the one
// for unknown commands, because the dump reads what init stored. The fixture gives every test an
// unused path and deletes it afterwards, so nothing carries over from one test to the next.
CliRun runCli(const std::string& dataDir, const std::string& args) {
    return runCliWith("QUILLMERE_DATA_DIR='" + dataDir + "'", args);
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        // The suffix keeps test processes apart and the test's name keeps tests within one process
        // apart. The folder is removed but not created, so init also has to cope with a data
        // directory that does not exist yet.
        dir_ = (std::filesystem::temp_directory_path() /
                ("qm-cli-" + qmtest::uniqueSuffix() + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        std::filesystem::remove_all(dir_);
        // The skip returns from SetUp, yet gtest still calls TearDown, so dir_ is set before this
        // line.
        QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

} // namespace

TEST_F(Cli, FirstStartLeavesExactlyTheFirstRunKeys) {
    // This is the whole wait status, so 0 also rules out an end by a signal.
    ASSERT_EQ(runCli(dir_, "init").status, 0);
    CliRun dump = runCli(dir_, "prefs dump --json");
    ASSERT_EQ(dump.status, 0);
    auto j = nlohmann::json::parse(dump.out);

    // Six ints, the language, three enciphered texts and the two records make 12 entries. The size
    // check below therefore fails on an extra key as well as on a missing one.
    const std::map<std::string, int> ints = {{"isSoundOn", 1},      {"GuideStep", 0},     {"GuideShare", 0},
                                             {"shareGuideMenu", 0}, {"isSetPlayTime", 0}, {"dontAskSettime", 0}};
    // Forty zeros with semicolons between them: one "0", then 39 times ";0". shareMapList below
    // holds forty zeros too, but without separators.
    std::string zeros = "0";
    for (int i = 1; i < 40; ++i) zeros += ";0";
    const std::map<std::string, std::string> enciphered = {
        {"shareMapList", std::string(40, '0')}, {"shareMenu", "0"}, {"timeWinList", zeros}};

    // and the game's progress record and the roster (their content: below)
    EXPECT_EQ(j.size(), ints.size() + 1 + enciphered.size() + 2);
    for (auto& [key, value] : ints) {
        SCOPED_TRACE(key);
        EXPECT_EQ(j[key]["kind"], "int");
        EXPECT_EQ(j[key]["raw"], value);
    }
    EXPECT_EQ(j["language"]["kind"], "text");
    EXPECT_EQ(j["language"]["raw"], "EN");
    for (auto& [key, plain] : enciphered) {
        SCOPED_TRACE(key);
        EXPECT_EQ(j[key]["kind"], "text");
        EXPECT_EQ(j[key]["plain"], plain);
        // The raw value is what the cipher makes of the plain text.
        EXPECT_EQ(KvCypher::Decrypt(j[key]["raw"].get<std::string>()), plain);
    }
}

TEST_F(Cli, FirstStartStoresTheProgressAndRosterOfANewPlayer) {
    CliRun init = runCli(dir_, "init");
    ASSERT_EQ(init.status, 0);
    for (const char* line : {"worlds passed: 0 of 3", "world 0: 0 gold, 0 silver, 0 bronze, 1 open, 19 locked",
                             "current map: world 0, map 0 (level 100101)", "coins: 12", "defenders owned: 40011",
                             "defenders chosen: 40011 (1 of 5)", "Mother Tree skill charges: 2, 1, 1, 1, 1"})
        EXPECT_NE(init.out.find(line), std::string::npos) << line;

    auto j = nlohmann::json::parse(runCli(dir_, "prefs dump --json").out);
    // Undoes the storage steps in turn: decrypt, decode the base64, load the tree. A missing key
    // or a failed step gives an empty node, so the comparison fails instead of the test crashing.
    auto storedTree = [&](const char* key) -> JSONNode {
        if (!j.contains(key)) return {};
        auto plain = KvCypher::Decrypt(j[key]["raw"].get<std::string>());
        auto loaded = plain ? LoadFromBase64(*plain) : JSONLoadResult{};
        return loaded ? *loaded.node : JSONNode();
    };
    JSONNode progress;
    progress["revision"] = 1;
    progress["nMap"] = 3;
    EXPECT_EQ(SaveToBinary(storedTree("KvUserMap")), SaveToBinary(progress));
    EXPECT_EQ(SaveToBinary(storedTree("Ombrix.Quillmere")), SaveToBinary(newPlayerRoster()));
    // The dump's own picture of it agrees.
    EXPECT_EQ(j["Ombrix.Quillmere"]["tree"]["elements"][2]["members"]["0"]["value"], "12");
    // Worlds, maps and the profile are written only when they change.
    for (auto& [key, value] : j.items()) {
        // rfind with position 0 looks only at the start of the key, so this is a prefix test that
        // covers any number after the name.
        EXPECT_NE(key.rfind("KvUserMapWord", 0), 0u) << key;
        EXPECT_NE(key.rfind("KvUserMapLevel", 0), 0u) << key;
        EXPECT_NE(key, "userinfo");
    }
}

TEST_F(Cli, SecondStartChangesNothing) {
    ASSERT_EQ(runCli(dir_, "init").status, 0);
    std::string first = runCli(dir_, "prefs dump --json").out;
    ASSERT_EQ(runCli(dir_, "init").status, 0);
    // The dumps are compared as text, raw values included, so a value merely enciphered anew to
    // different text would fail too.
    EXPECT_EQ(runCli(dir_, "prefs dump --json").out, first);
}

TEST_F(Cli, UnknownCommandsAreRefused) {
    EXPECT_NE(runCli(dir_, "prefs").status, 0);
    EXPECT_NE(runCli(dir_, "launch-rockets").status, 0);
}
