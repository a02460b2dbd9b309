/*
 * Tests the layer that keeps values encrypted in qm::Prefs: what it writes, what it reads back and
 * what it logs. Each test starts with the built-in pass phrase and an in-memory store. Reading
 * through qm::Prefs shows the raw text behind KvStorageLocal, and writing there directly plants
 * empty or damaged values. Log captures are opened after such preparation, so they hold the lines
 * of the calls under test. One test uses a store file instead, to see a value outlast closing and
 * reopening.
 */
#include "UniqueName.h"
#include "storage/KvStorageLocal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/KvCypher.h"

namespace {

class KvStorageLocalTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(KvCypher::kPassPhraseVariable);
        KvCypher::resetForTests();
        qm::Prefs::openInMemory();
    }
    void TearDown() override { qm::Prefs::close(); }
};

// Builds the full warning that GetInt logs when it falls back to 0; only the key and the
// description vary.
std::string warningFor(const std::string& key, const std::string& description) {
    return "GetInt() Cannot parse int for key " + key + "; Error: " + description;
}

} // namespace

TEST_F(KvStorageLocalTest, StoresOnlyTheEncipheredText) {
    KvStorageLocal::SetString("userinfo", "AgEAAAAEY29pbgR4AAAA");
    const std::string raw = qm::Prefs::GetString("userinfo");
    EXPECT_NE(raw, "AgEAAAAEY29pbgR4AAAA");
    // KvCypher alone can read the raw text, so the storage layer adds nothing around the
    // ciphertext.
    EXPECT_EQ(KvCypher::Decrypt(raw), "AgEAAAAEY29pbgR4AAAA");
    EXPECT_EQ(KvStorageLocal::GetString("userinfo"), "AgEAAAAEY29pbgR4AAAA");
    EXPECT_TRUE(KvStorageLocal::HasKey("userinfo"));
    EXPECT_FALSE(KvStorageLocal::HasKey("KvUserMap"));
}

TEST_F(KvStorageLocalTest, AbsentOrEmptyReadsAsEmptyWithoutDeciphering) {
    // Written through Prefs because KvStorageLocal::SetString would encipher the empty text into
    // 24 characters and leave nothing empty to read.
    qm::Prefs::SetString("shareMenu", "");
    qm::LogCapture log;  // Decrypt would log a failure for these
    EXPECT_EQ(KvStorageLocal::GetString("never written"), "");
    EXPECT_EQ(KvStorageLocal::GetString("shareMenu"), "");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(KvStorageLocal::HasKey("never written"));  // reading did not create it
}

TEST_F(KvStorageLocalTest, UndecipherableValueReadsAsNone) {
    qm::Prefs::SetString("KvUserMap", "edited by hand");
    qm::LogCapture log;
    // None is distinct from the empty text given for an absent key, so a caller can tell damage
    // from absence.
    EXPECT_EQ(KvStorageLocal::GetString("KvUserMap"), std::nullopt);
    EXPECT_TRUE(log.hasPrefix(qm::LogLevel::Error, "Invalid Base64 text"));
}

TEST_F(KvStorageLocalTest, IntsRoundTrip) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and
    // negating it would give the list a wider element type.
    for (int value : {0, 12, -42, 2147483647, -2147483647 - 1}) {
        KvStorageLocal::SetInt("shareMenu", value);
        // Ints are kept as decimal text, so both getters can read the same value.
        EXPECT_EQ(KvStorageLocal::GetString("shareMenu"), std::to_string(value));
        qm::LogCapture log;
        EXPECT_EQ(KvStorageLocal::GetInt("shareMenu"), value);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(KvStorageLocalTest, GetIntParsesLikeADecimalIntAndWarnsOtherwise) {
    const char* kFormat = "Input string was not in a correct format.";
    const char* kRange = "Value was either too large or too small for an Int32.";
    struct Case {
        const char* text;
        int value;
        const char* description;  // nullptr: parses without a warning
    };
    // White space around the number, one sign and leading zeros are accepted. Twenty digits may
    // still mean 12, so the range is judged by value and not by length; 99999999999999999999 would
    // overflow 64 bits as well.
    const Case cases[] = {
        {"12", 12, nullptr},
        {"  12 ", 12, nullptr},
        {"\t-7\n", -7, nullptr},
        {"+5", 5, nullptr},
        {"-0", 0, nullptr},
        {"00000000000000000012", 12, nullptr},
        {"2147483647", 2147483647, nullptr},
        {"-2147483648", -2147483647 - 1, nullptr},
        {"2147483648", 0, kRange},
        {"-2147483649", 0, kRange},
        {"99999999999999999999", 0, kRange},
        {"abc", 0, kFormat},
        {"", 0, kFormat},
        {"   ", 0, kFormat},
        {"1.5", 0, kFormat},
        {"1 2", 0, kFormat},
        {"--1", 0, kFormat},
        {"+-1", 0, kFormat},
        {"-", 0, kFormat},
        {"0x10", 0, kFormat},
        {"1e3", 0, kFormat},
        {"\xef\xbc\x91\xef\xbc\x92", 0, kFormat},  // full-width digits
    };
    for (const Case& c : cases) {
        // Going through SetString means that even "" is present and enciphered, so GetInt reports
        // a format error and not a key that is not stored.
        KvStorageLocal::SetString("timeWinList", c.text);
        qm::LogCapture log;
        EXPECT_EQ(KvStorageLocal::GetInt("timeWinList"), c.value) << '"' << c.text << '"';
        if (c.description) {
            ASSERT_EQ(log.lines().size(), 1u) << c.text;
            EXPECT_TRUE(log.has(qm::LogLevel::Warning, warningFor("timeWinList", c.description)))
                << c.text << " -> " << log.lines()[0].text;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.text;
        }
    }
}

TEST_F(KvStorageLocalTest, GetIntOfAbsentOrUndecipherableWarnsAndGivesZero) {
    {
        qm::LogCapture log;
        EXPECT_EQ(KvStorageLocal::GetInt("shareMenu"), 0);
        EXPECT_TRUE(log.has(qm::LogLevel::Warning, warningFor("shareMenu", "The key is not stored.")));
        EXPECT_FALSE(KvStorageLocal::HasKey("shareMenu"));
    }
    {
        qm::Prefs::SetString("shareMenu", "garbage");
        qm::LogCapture log;
        EXPECT_EQ(KvStorageLocal::GetInt("shareMenu"), 0);
        // Decrypt logs an error of its own for this value, so the warning is searched for and the
        // lines are not counted.
        EXPECT_TRUE(log.has(qm::LogLevel::Warning,
                            warningFor("shareMenu", "The stored value cannot be deciphered.")));
    }
}

TEST_F(KvStorageLocalTest, AValueThatCannotBeEncipheredLeavesTheStoredOneAlone) {
    KvStorageLocal::SetString("userinfo", "kept");
    qm::LogCapture log;
    // The byte 0xff makes Encrypt return nullopt; the space after it ends the hex escape.
    KvStorageLocal::SetString("userinfo", "\xff not UTF-8");
    EXPECT_TRUE(log.has(qm::LogLevel::Warning,
                        "SetString() Cannot encrypt the value for key userinfo; the stored value is kept"));
    EXPECT_EQ(KvStorageLocal::GetString("userinfo"), "kept");
}

TEST_F(KvStorageLocalTest, ValuesSurviveReopeningTheStoreFile) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("quillmere-kvstorage-" + qmtest::uniqueSuffix() + ".db");
    // A file left by an interrupted run could already hold the value and hide a failed write.
    std::filesystem::remove(path);
    ASSERT_TRUE(qm::Prefs::open(path.string()));
    KvStorageLocal::SetInt("shareMenu", 3);
    // Closing first means that the value read below comes from the file and not from the open
    // store.
    qm::Prefs::close();

    ASSERT_TRUE(qm::Prefs::open(path.string()));
    EXPECT_EQ(KvStorageLocal::GetInt("shareMenu"), 3);
    qm::Prefs::close();
    std::filesystem::remove(path);
}
