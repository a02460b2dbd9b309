#include "platform/Crypto.h"

#include <gtest/gtest.h>

#include <string>

using qm::crypto::Block128;
using qm::crypto::Bytes;

namespace {

Bytes fromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

Block128 block(const std::string& hex) {
    Bytes b = fromHex(hex);
    Block128 out{};
    std::copy(b.begin(), b.end(), out.begin());
    return out;
}

} // namespace

// NIST SP 800-38A, F.2.1 (CBC-AES128): proves the mode, key and IV are wired
// the way the stored format needs, not merely that decrypt undoes encrypt.
TEST(Crypto, AesCbcMatchesTheNistVectorAndPadsAWholeBlock) {
    const Block128 key = block("2b7e151628aed2a6abf7158809cf4f3c");
    const Block128 iv = block("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = fromHex("6bc1bee22e409f96e93d7e117393172a");

    auto cipher = qm::crypto::aes128CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), 32u);  // one block of text, one of padding
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 16), fromHex("7649abac8119b246cee98e9b12e9197d"));

    auto back = qm::crypto::aes128CbcDecrypt(*cipher, key, iv);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
}

TEST(Crypto, AesCbcDecryptReportsOpenSslsReason) {
    const Block128 key = block("6b784038333632000000000000000000");
    auto cipher = qm::crypto::aes128CbcEncrypt(qm::crypto::asBytes("0123456789abcdef"), key, key);
    ASSERT_TRUE(cipher);

    struct Case {
        const char* name;
        Bytes input;
        const char* reason;
    };
    const Case cases[] = {
        {"not whole blocks", Bytes(cipher->begin(), cipher->begin() + 15), "wrong final block length"},
        {"empty", Bytes{}, "wrong final block length"},
        // The first block alone deciphers to text ending in 'f': not a padding byte.
        {"bad padding", Bytes(cipher->begin(), cipher->begin() + 16), "bad decrypt"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(qm::crypto::aes128CbcDecrypt(c.input, key, key, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Crypto, Base64MatchesTheRfcVectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, text] : vectors) {
        EXPECT_EQ(qm::crypto::base64Encode(qm::crypto::asBytes(plain)), text);
        auto decoded = qm::crypto::base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(qm::crypto::asText(*decoded), plain);
    }
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
        return b;
    }();
    const std::string text = qm::crypto::base64Encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(qm::crypto::base64Decode(text), all);
}

// Large inputs go through OpenSSL in slices; the seams must not show.
TEST(Crypto, Base64RoundTripsInputsLargerThanOneSlice) {
    Bytes big(5 * 1024 * 1024 + 2);  // leaves one byte for the last group
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    const std::string text = qm::crypto::base64Encode(big);
    EXPECT_EQ(text.size(), (big.size() + 2) / 3 * 4);
    EXPECT_EQ(text.substr(text.size() - 4, 4).find('='), 2u);
    EXPECT_EQ(qm::crypto::base64Decode(text), big);
}

TEST(Crypto, Base64DecodeRejectsAnythingTheEncoderWouldNotWrite) {
    const char* bad[] = {
        "Zg=",        // length not a multiple of 4
        "Zg",         // missing padding
        "Zm9vY",      // stray character
        "Z===",       // three padding characters
        "====",       // padding only
        "Zg==Zg==",   // padding in the middle
        "Zm=v",       // padding before data
        "Zh==",       // unused bits set (would also decode to "f")
        "Zm9=",       // unused bits set before one "="
        "Zm9 ",       // white space
        "Zm9\n",      // line break
        "-_8=",       // URL-safe alphabet
        "@$8=",       // the stored form's replacements, not undone
        "Zm9\xc3",    // non-ASCII byte
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(qm::crypto::base64Decode(text, &error)) << text;
        EXPECT_EQ(error.rfind("Invalid Base64 text: ", 0), 0u) << text << " -> " << error;
    }
    std::string withNul("Zm9v\0AAA", 8);
    EXPECT_FALSE(qm::crypto::base64Decode(withNul));
}
