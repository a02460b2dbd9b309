/*
 * Turns a text into an enciphered string for storage and back again. Encrypt checks the text,
 * enciphers it, encodes it as Base64 and swaps two symbols; Decrypt undoes these steps in reverse
 * and checks the text last. Both call Init first, so the shared static key exists before use. A
 * value reads back only under the key that wrote it.
 */
#include "storage/KvCypher.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/Crypto.h"
#include "platform/Log.h"

std::string KvCypher::privateKey = KvCypher::kDefaultPassPhrase;
bool KvCypher::isInit = false;
std::array<std::uint8_t, 16> KvCypher::keyBytes{};

namespace {

void deriveKey(const std::string& phrase) {
    // Clearing first keeps bytes of a longer earlier phrase out of the new key. A 5-byte phrase
    // gives 5 bytes and 11 zeros; a 20-byte one loses its last four.
    KvCypher::keyBytes.fill(0);
    const std::size_t n = std::min(phrase.size(), KvCypher::keyBytes.size());
    std::copy_n(reinterpret_cast<const std::uint8_t*>(phrase.data()), n, KvCypher::keyBytes.begin());
    KvCypher::isInit = true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // The second byte's range rules out what the lead byte alone cannot: E0 9F would be
            // overlong, ED A0 starts the surrogates, and F4 90 lies above U+10FFFF.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Must come before p[1] is read: a three-byte lead with only two bytes left gives 2 <= 2
        // and is refused as cut short.
        if (end - p <= extra) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += extra + 1;
    }
    return true;
}

} // namespace

void KvCypher::Init() {
    // setPassPhrase also raises this flag, so a phrase set by hand is not replaced from the
    // environment.
    if (isInit) return;
    const char* fromEnvironment = std::getenv(kPassPhraseVariable);
    privateKey = (fromEnvironment && *fromEnvironment) ? fromEnvironment : kDefaultPassPhrase;
    deriveKey(privateKey);
}

void KvCypher::setPassPhrase(const std::string& phrase) {
    privateKey = phrase;
    deriveKey(privateKey);
}

void KvCypher::resetForTests() {
    privateKey = kDefaultPassPhrase;
    keyBytes.fill(0);
    isInit = false;
}

std::optional<std::string> KvCypher::Encrypt(const std::string& textToEncrypt) {
    Init();
    if (!isValidUtf8(textToEncrypt)) {
        qm::Log::error("Encrypt: the text is not valid UTF-8");
        return std::nullopt;
    }
    std::string error;
    auto cipher = qm::crypto::aes128CbcEncrypt(qm::crypto::asBytes(textToEncrypt), keyBytes, keyBytes, &error);
    if (!cipher) {
        qm::Log::error(error);
        return std::nullopt;
    }
    std::string text = qm::crypto::base64Encode(*cipher);
    // The span covers text's own characters, so the swap happens in place and the returned copy is
    // not needed.
    UrlEncodeBase64(text);
    return text;
}

std::optional<std::string> KvCypher::Decrypt(const std::string& textToDecrypt) {
    Init();
    std::string base64 = textToDecrypt;
    UrlDecodeBase64(base64);
    std::string error;
    auto cipher = qm::crypto::base64Decode(base64, &error);
    if (!cipher) {
        qm::Log::error(error);
        return std::nullopt;
    }
    auto plain = qm::crypto::aes128CbcDecrypt(*cipher, keyBytes, keyBytes, &error);
    if (!plain) {
        qm::Log::error(error);
        return std::nullopt;
    }
    std::string text = qm::crypto::asText(*plain);
    // Another key can still yield acceptable padding by chance, so the deciphered bytes are
    // checked too.
    if (!isValidUtf8(text)) {
        qm::Log::error("Decrypt: the deciphered bytes are not valid UTF-8");
        return std::nullopt;
    }
    return text;
}

std::string KvCypher::UrlEncodeBase64(std::span<char> base64Data) {
    for (char& c : base64Data) {
        // One character replaces one, so the length stays the same: "a+b/" becomes "a@b$".
        if (c == '+') c = '@';
        else if (c == '/') c = '$';
    }
    return {base64Data.begin(), base64Data.end()};
}

std::string KvCypher::UrlDecodeBase64(std::span<char> base64Data) {
    for (char& c : base64Data) {
        if (c == '@') c = '+';
        else if (c == '$') c = '/';
    }
    return {base64Data.begin(), base64Data.end()};
}
