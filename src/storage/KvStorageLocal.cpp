/*
 * Passes values through KvCypher between callers and the preferences store. Integers travel as
 * decimal text through the same SetString and GetString, so both kinds share one stored form.
 */
#include "storage/KvStorageLocal.h"

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Prefs.h"
#include "storage/KvCypher.h"

void KvStorageLocal::SetString(const std::string& key, const std::string& value) {
    auto stored = KvCypher::Encrypt(value);
    if (!stored) {
        qm::Log::warning("SetString() Cannot encrypt the value for key " + key + "; the stored value is kept");
        return;
    }
    qm::Prefs::SetString(key, *stored);
    qm::Prefs::Save();
}

std::optional<std::string> KvStorageLocal::GetString(const std::string& key) {
    // A key holding an integer is no enciphered text, but it is not absent
    // either: reading it as empty would let the next write replace it.
    if (qm::Prefs::KindOf(key) == qm::PrefKind::Int) {
        qm::Log::warning("GetString() The value stored for key " + key + " is a number, not a text");
        return std::nullopt;
    }
    std::string stored = qm::Prefs::GetString(key);
    // Only an absent key or a raw empty entry ends here: an empty value written by SetString is
    // stored as one enciphered padding block, not as empty text.
    if (stored.empty()) return stored;
    return KvCypher::Decrypt(stored);
}

bool KvStorageLocal::HasKey(const std::string& key) { return qm::Prefs::HasKey(key); }

void KvStorageLocal::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

int KvStorageLocal::GetInt(const std::string& key) {
    std::string description;
    // Asked first because GetString returns empty text for an absent key, which would otherwise be
    // reported as a parse error.
    if (!HasKey(key)) {
        description = "The key is not stored.";
    } else if (auto text = GetString(key); !text) {
        description = "The stored value cannot be deciphered.";
    } else {
        qm::ParseError error;
        // Success returns at once, so a stored 0 gives 0 without the warning that the failing
        // branches share.
        if (auto value = qm::parseInt32(*text, &error)) return *value;
        description = error.description;
    }
    qm::Log::warning("GetInt() Cannot parse int for key " + key + "; Error: " + description);
    return 0;
}
