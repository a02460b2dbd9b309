#pragma once
// The enciphered side of the preferences store: every value that matters to
// the game's economy goes through KvCypher on its way in and out.
#include <optional>
#include <string>

class KvStorageLocal {
public:
    // Stores the enciphered value and flushes the store at once, so the value
    // survives a crash right after the write. When the value cannot be
    // enciphered (not valid UTF-8) the stored value is left as it was.
    static void SetString(const std::string& key, const std::string& value);
    // Empty text for an absent key or an empty stored text (nothing is
    // deciphered then); the deciphered text otherwise; none when the stored
    // value cannot be deciphered or is a number rather than a text.
    static std::optional<std::string> GetString(const std::string& key);
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    // GetString parsed as a signed 32-bit decimal (surrounding white space and
    // a leading sign allowed). 0 with a warning when the key is absent, the
    // text empty, undecipherable or not such a number.
    static int GetInt(const std::string& key);
};
