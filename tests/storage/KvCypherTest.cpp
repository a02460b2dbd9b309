/*
 * Checks KvCypher's text encryption from three sides: round trips, fixed stored values, and an
 * exchange with the openssl command. A text is enciphered, written as Base64 with '+' and '/'
 * replaced, and read back through Decrypt; failures show as nullopt plus a log line caught by
 * qm::LogCapture. The key lives in static state that is derived on first use and shared by later
 * calls, so the fixture clears the pass phrase variable and resets that state around each test.
 * The openssl tests pass texts through files in a temporary directory.
 */
#include "ChildProcess.h"
#include "UniqueName.h"
#include "storage/KvCypher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/Crypto.h"
#include "platform/Log.h"

namespace {

class KvCypherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A pass phrase inherited from the shell would change every ciphertext, so the variable
        // has to be gone before a test's first call derives the key.
        unsetenv(KvCypher::kPassPhraseVariable);
        KvCypher::resetForTests();
    }
    // The static key and the process environment outlive the test object; without this a phrase
    // set by one test would reach the next.
    void TearDown() override {
        unsetenv(KvCypher::kPassPhraseVariable);
        KvCypher::resetForTests();
    }
};

// Length of the stored text for a plain text of the given byte count. Padding adds 1 to 16 bytes,
// so a full last block is followed by another one. For 16 plain bytes: 32 cipher bytes, (32 + 2) /
// 3 = 11 groups, 44 characters.
std::size_t storedLength(std::size_t plainBytes) {
    const std::size_t cipherBytes = 16 * (plainBytes / 16 + 1);
    return 4 * ((cipherBytes + 2) / 3);
}

// The lengths fall on both sides of a block boundary, the multi-byte texts have more bytes than
// characters, and the last entry holds the very characters that the stored form swaps.
const char* kRoundTripTexts[] = {
    "",
    "1",
    "12",
    "0123456789abcde",    // 15 bytes
    "0123456789abcdef",   // 16: a whole padding block follows
    "0123456789abcdefg",  // 17
    "1;0;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0",
    "Tiếng Việt",
    "日本語のテキスト",
    "emoji \xF0\x9F\x8C\xB3 tree",
    "AgAAAA==+/@$",
};

} // namespace

TEST_F(KvCypherTest, EncryptThenDecryptGivesBackAnyText) {
    for (const char* text : kRoundTripTexts) {
        auto stored = KvCypher::Encrypt(text);
        ASSERT_TRUE(stored) << text;
        EXPECT_EQ(stored->size(), storedLength(std::string(text).size())) << text;
        EXPECT_EQ(stored->find_first_of("+/"), std::string::npos) << *stored;
        EXPECT_EQ(KvCypher::Decrypt(*stored), std::optional<std::string>(text));
    }
    // Many chained blocks: 1000 bytes are padded to 1008, which makes 336 groups of 3 and so 1344
    // characters.
    const std::string longText(1000, 'x');
    auto stored = KvCypher::Encrypt(longText);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), storedLength(1000));
    EXPECT_EQ(KvCypher::Decrypt(*stored), longText);
}

// Values saved by earlier versions of the game must stay readable: these were
// made with the built-in pass phrase.
TEST_F(KvCypherTest, MatchesValuesStoredWithTheBuiltInKey) {
    // A round trip alone would still pass if key, mode or padding changed in both directions at
    // once; fixed values would not. The entry for "v2" contains both replacement characters, so it
    // pins the swap too.
    const std::pair<const char*, const char*> known[] = {
        {"", "iHub3G8rde2KWdxDRuE1wA=="},
        {"12", "NQbN0kPEvVyECKYoRrBfrQ=="},
        {"v2", "rdFc$Qv5j@q@VSiDawB@bQ=="},
        {"0123456789abcdef", "4ln6wyHppztwe3jAY2N6cgcx1BL9YAr7jJkNn6UIRB8="},
    };
    for (auto [plain, stored] : known) {
        EXPECT_EQ(KvCypher::Encrypt(plain), std::optional<std::string>(stored));
        EXPECT_EQ(KvCypher::Decrypt(stored), std::optional<std::string>(plain));
    }
    EXPECT_EQ(KvCypher::privateKey, "kx@8362");
    // The seven characters of the phrase come first and nine zero bytes fill the key up to 16.
    const std::array<std::uint8_t, 16> expectedKey{'k', 'x', '@', '8', '3', '6', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(KvCypher::keyBytes, expectedKey);
    EXPECT_TRUE(KvCypher::isInit);
}

TEST_F(KvCypherTest, UrlFormSwapsOnlyPlusAndSlashInPlace) {
    // The '@' and '$' already present are left alone, so the swap cannot be undone for such a
    // text: decoding the result would give "a+b/c+d/e==". Real Base64 contains neither character,
    // so it does survive both ways.
    std::string text = "a+b/c@d$e==";
    const std::string encoded = KvCypher::UrlEncodeBase64(text);
    EXPECT_EQ(encoded, "a@b$c@d$e==");
    EXPECT_EQ(text, encoded);  // changed in place as well

    // A '+' or '/' already in the input stays as it is, so standard Base64 passes through decoding
    // unchanged.
    std::string back = "a@b$c+d/e==";
    EXPECT_EQ(KvCypher::UrlDecodeBase64(back), "a+b/c+d/e==");
    EXPECT_EQ(back, "a+b/c+d/e==");
}

TEST_F(KvCypherTest, UndecipherableValuesReadAsNoneWithTheReasonLogged) {
    std::string valid = *KvCypher::Encrypt("0123456789abcdef");  // two blocks
    // The first block alone deciphers to "...cdef", whose last byte is no padding.
    std::string base64 = valid;
    KvCypher::UrlDecodeBase64(base64);
    auto bytes = *qm::crypto::base64Decode(base64);
    // One whole block satisfies the length check, so the failure has to come from the padding: the
    // last deciphered byte is 'f', 102, and a padding length is at most 16.
    std::string firstBlock = qm::crypto::base64Encode(qm::crypto::Bytes(bytes.begin(), bytes.begin() + 16));

    struct Case {
        const char* name;
        std::string stored;
        const char* reason;
    };
    // The cases fail at successive stages: Base64, block length, padding. Cutting one character
    // from 44 leaves 43, which is not a multiple of 4. An empty stored text is an error because
    // even an empty plain text is stored as a full block.
    const Case cases[] = {
        {"not Base64", "not base64!", "Invalid Base64 text"},
        {"bad Base64 length", valid.substr(0, valid.size() - 1), "Invalid Base64 text"},
        {"empty", "", "wrong final block length"},
        {"not whole blocks", "AAAA", "wrong final block length"},  // 3 bytes
        {"bad padding", KvCypher::UrlEncodeBase64(firstBlock), "bad decrypt"},
    };
    for (const Case& c : cases) {
        qm::LogCapture log;
        EXPECT_EQ(KvCypher::Decrypt(c.stored), std::nullopt) << c.name;
        // Fatal on purpose, since the next checks index the first line.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].level, qm::LogLevel::Error) << c.name;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << c.name << ": " << log.lines()[0].text;
    }
}

// A stored value that deciphers to bytes that are not UTF-8 has been
// tampered with or written with another key; it reads as missing.
TEST_F(KvCypherTest, NonUtf8IsRefusedBothWays) {
    // The loop uses keyBytes without going through Encrypt first, so the key must already be
    // derived here.
    KvCypher::Init();
    // In order: a byte that never occurs in UTF-8, a sequence cut short, an overlong form of '/',
    // a surrogate (U+D800), and a value above U+10FFFF.
    const char* invalid[] = {"\xff", "abc\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (const char* text : invalid) {
        // The key bytes serve as the initialisation vector too, so equal texts give equal stored
        // values under one key; other tests compare ciphertexts on that basis.
        auto cipher = qm::crypto::aes128CbcEncrypt(qm::crypto::asBytes(text), KvCypher::keyBytes, KvCypher::keyBytes);
        ASSERT_TRUE(cipher);
        std::string stored = qm::crypto::base64Encode(*cipher);
        KvCypher::UrlEncodeBase64(stored);

        qm::LogCapture log;
        EXPECT_EQ(KvCypher::Decrypt(stored), std::nullopt);
        EXPECT_EQ(KvCypher::Encrypt(text), std::nullopt);
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_TRUE(log.has(qm::LogLevel::Error, "Decrypt: the deciphered bytes are not valid UTF-8"));
        EXPECT_TRUE(log.has(qm::LogLevel::Error, "Encrypt: the text is not valid UTF-8"));
    }
}

TEST_F(KvCypherTest, PassPhraseComesFromTheEnvironmentOnFirstUse) {
    const std::string withDefault = *KvCypher::Encrypt("coins");
    // The call above has fixed the key; only a reset lets the next one read the environment.
    KvCypher::resetForTests();

    setenv(KvCypher::kPassPhraseVariable, "another phrase", 1);
    const std::string withOther = *KvCypher::Encrypt("coins");
    EXPECT_EQ(KvCypher::privateKey, "another phrase");
    EXPECT_NE(withOther, withDefault);
    EXPECT_EQ(KvCypher::Decrypt(withOther), "coins");

    // Derived once: changing the environment later has no effect.
    setenv(KvCypher::kPassPhraseVariable, "third", 1);
    EXPECT_EQ(KvCypher::Encrypt("coins"), withOther);

    // Empty means the built-in phrase.
    setenv(KvCypher::kPassPhraseVariable, "", 1);
    KvCypher::resetForTests();
    EXPECT_EQ(KvCypher::Encrypt("coins"), withDefault);
    EXPECT_EQ(KvCypher::privateKey, KvCypher::kDefaultPassPhrase);
}

TEST_F(KvCypherTest, KeyTakesAtMostSixteenBytesOfThePassPhrase) {
    KvCypher::setPassPhrase("0123456789abcdefIGNORED");
    const std::string longPhrase = *KvCypher::Encrypt("x");
    const std::array<std::uint8_t, 16> expected{'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(KvCypher::keyBytes, expected);
    // The first phrase has 23 characters, of which 16 reach the key, so the phrase cut to those 16
    // must give the same ciphertext.
    KvCypher::setPassPhrase("0123456789abcdef");
    EXPECT_EQ(KvCypher::Encrypt("x"), longPhrase);
}

// --- the stored form is plain AES-128-CBC + Base64 as the openssl tool knows it ---

namespace {

const char* kKeyHex = "6b784038333632000000000000000000";  // "kx@8362" and 9 zero bytes

bool haveOpenSsl() { return std::system("openssl version >/dev/null 2>&1") == 0; }

// Owns a directory for one test and deletes it with its contents. The counter keeps several
// objects in one process apart.
class TempFiles {
public:
    TempFiles() {
        dir_ = std::filesystem::temp_directory_path() /
               ("quillmere-cypher-" + qmtest::uniqueSuffix() + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
    }
    ~TempFiles() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
};

void writeFile(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // openssl opens it. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    // Inserting an empty buffer sets the fail bit on out, but str() still returns "", which the
    // empty round trip text relies on.
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST_F(KvCypherTest, OpenSslToolDeciphersWhatEncryptStores) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("the openssl command");
    if (!haveOpenSsl()) GTEST_SKIP() << "openssl command not available";
    TempFiles files;
    for (const char* text : kRoundTripTexts) {
        std::string base64 = *KvCypher::Encrypt(text);
        KvCypher::UrlDecodeBase64(base64);
        writeFile(files.path("in"), base64);
        // -K passes the raw key, so openssl derives nothing from a phrase and expects no salt
        // header; -A takes the Base64 as a single line.
        const std::string command = std::string("openssl enc -d -aes-128-cbc -base64 -A -K ") + kKeyHex + " -iv " +
                                    kKeyHex + " -in " + files.path("in") + " -out " + files.path("out");
        ASSERT_EQ(std::system(command.c_str()), 0) << text;
        EXPECT_EQ(readFile(files.path("out")), text);
    }
}

TEST_F(KvCypherTest, DecryptReadsWhatTheOpenSslToolEnciphers) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("the openssl command");
    if (!haveOpenSsl()) GTEST_SKIP() << "openssl command not available";
    TempFiles files;
    for (const char* text : kRoundTripTexts) {
        writeFile(files.path("in"), text);
        const std::string command = std::string("openssl enc -aes-128-cbc -base64 -A -K ") + kKeyHex + " -iv " +
                                    kKeyHex + " -in " + files.path("in") + " -out " + files.path("out");
        ASSERT_EQ(std::system(command.c_str()), 0) << text;
        // A line end after the Base64 text is not part of what KvCypher stores, so it is dropped
        // before the swap.
        std::string stored = readFile(files.path("out"));
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
        KvCypher::UrlEncodeBase64(stored);
        EXPECT_EQ(KvCypher::Decrypt(stored), std::optional<std::string>(text));
    }
}
