#pragma once
// The cipher that keeps the player's coins and progress from being edited in
// the preferences file: AES-128-CBC with PKCS #7 padding, the key (and, as the
// stored format has always had it, the IV) derived from a pass phrase, and a
// Base64 text form with "+" and "/" swapped for "@" and "$".
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class KvCypher {
public:
    // The built-in pass phrase. Every save written so far was made with it, so
    // changing it makes existing saves unreadable.
    static constexpr const char* kDefaultPassPhrase = "kx@8362";
    // Init reads the pass phrase from this environment variable; unset or
    // empty means kDefaultPassPhrase. Lets a build or a test rig use its own
    // key without touching the code.
    static constexpr const char* kPassPhraseVariable = "QUILLMERE_STORE_KEY";

    static std::string privateKey;
    static bool isInit;
    // The AES key: the pass phrase's UTF-8 bytes (at most 16) followed by zeros.
    // Also used as the IV.
    static std::array<std::uint8_t, 16> keyBytes;

    // Derives keyBytes on the first call; later calls do nothing.
    static void Init();

    // The text form of the cipher text of the text's UTF-8 bytes. None (after
    // an error line) when the text is not valid UTF-8 or the cipher fails.
    static std::optional<std::string> Encrypt(const std::string& textToEncrypt);
    // Undoes Encrypt. None (after an error line with the reason) on bad
    // Base64, a cipher text that is not whole blocks, bad padding, or
    // deciphered bytes that are not valid UTF-8 (a tampered value is treated
    // like a missing one rather than turned into replacement characters).
    static std::optional<std::string> Decrypt(const std::string& textToDecrypt);

    // "+" → "@" and "/" → "$", in place; returns the result as a new text.
    static std::string UrlEncodeBase64(std::span<char> base64Data);
    // "@" → "+" and "$" → "/", in place; returns the result as a new text.
    static std::string UrlDecodeBase64(std::span<char> base64Data);

    // Uses `phrase` from now on and derives the key at once (tests, tools).
    static void setPassPhrase(const std::string& phrase);
    // Back to the state before the first Init: the next use reads the
    // environment again.
    static void resetForTests();
};
