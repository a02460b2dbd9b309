#pragma once
// How the player's records (progress, profile, roster) reach the enciphered
// store: a value tree, its Base64 text, enciphered once more under the
// record's key.
//
// Reading tells three cases apart, because they call for different care:
//   - Absent: nothing stored under the key. A new player; the record's
//     defaults apply and the record may write them.
//   - Unreadable: something is stored but it cannot be used (it does not
//     decipher, is not a record tree, or is not shaped like the record).
//     The defaults apply for this run, but the stored text may still be the
//     player's progress (a store written with another key, a damaged file),
//     so it is copied aside under unreadableKey(key) before any later write
//     of the record can replace it. The first copy is never overwritten: it
//     is the one that held the progress.
//   - Read: the tree, for the record to take its members from. A record read
//     only in part (a member that is no number) is kept aside the same way
//     (keepPartlyRead), since its next write drops what could not be read.
// Whatever was kept aside in this run and not in an earlier one is news for
// the player (newlyDamagedKeys).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/JSONNode.h"

namespace recordStore {

enum class Found { Absent, Unreadable, Read };

struct Stored {
    Found found = Found::Absent;
    JSONNode tree;  // when Read
};

// Reads the record under key. Undecipherable text or a tree that does not
// load is handled as keepUnreadable before returning Unreadable.
Stored read(const std::string& key);

// The record under key was read but its owner cannot use it (why says what
// is wrong). Logs a warning and keeps the stored text aside the first time.
void keepUnreadable(const std::string& key, const std::string& why);

// The record under key was read, but part of it could not be (why says
// which); the rest is in use. Logs a warning and keeps the stored text aside
// the first time.
void keepPartlyRead(const std::string& key, const std::string& why);

// Writes the whole tree under key (Base64 text through KvStorageLocal).
void write(const std::string& key, const JSONNode& tree);

// Where an unreadable stored text is kept, as it was stored.
std::string unreadableKey(const std::string& key);

// The keys found unreadable in this run, in the order found.
const std::vector<std::string>& unreadableKeys();
// The keys read only in part in this run, in the order found.
const std::vector<std::string>& partlyReadKeys();
// The keys, unreadable or read in part, whose stored value in this run is
// not the one already kept aside in an earlier run: damage the player has
// not been told about yet.
const std::vector<std::string>& newlyDamagedKeys();
// Once the player has been told about them.
void forgetNewlyDamaged();
void resetForTests();

// --- member checks for the records' readers ---
// A leaf whose text is a signed 32-bit decimal.
std::optional<int> intOf(const JSONNode& node);
// The member of an object, when present and an integer leaf.
std::optional<int> intMember(const JSONNode& object, std::string_view key);
// The member of an object, when present and a leaf with text (its boolean
// view: any text other than "false" counts as true).
std::optional<bool> boolMember(const JSONNode& object, std::string_view key);
// The member of an object, when present and a leaf (its text may be empty).
std::optional<std::string> textMember(const JSONNode& object, std::string_view key);

} // namespace recordStore
