/*
 * Turns stored text into value trees and back, and keeps a copy of whatever cannot be used. read
 * reports its own failures through keepUnreadable; a record's owner calls the same function when
 * the tree has the wrong shape. Both keep functions go through keepAside, which makes the copy and
 * decides whether the damage is new. They must run before the next write of the key, which
 * replaces the damaged text. The lists of keys last for the run and are not stored.
 */
#include "storage/RecordStore.h"

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Prefs.h"
#include "storage/JSONBinary.h"
#include "storage/KvStorageLocal.h"

namespace recordStore {

namespace {
// A static inside a function is built on first use, so the list is ready however early a record is
// read.
std::vector<std::string>& unreadable() {
    static std::vector<std::string> keys;
    return keys;
}
std::vector<std::string>& partlyRead() {
    static std::vector<std::string> keys;
    return keys;
}
std::vector<std::string>& newlyDamaged() {
    static std::vector<std::string> keys;
    return keys;
}

// Kinds are compared first, so the integer 5 and the text "5" count as different and each value is
// read only by the getter for its kind.
bool sameStoredValue(const std::string& a, const std::string& b) {
    auto kind = qm::Prefs::KindOf(a);
    if (kind != qm::Prefs::KindOf(b)) return false;
    if (kind == qm::PrefKind::Int) return qm::Prefs::GetInt(a) == qm::Prefs::GetInt(b);
    return qm::Prefs::GetString(a) == qm::Prefs::GetString(b);
}

// Copies the stored value aside unless an earlier one is kept there; says
// which for the log line, and notes damage not seen in an earlier run.
std::string keepAside(const std::string& key) {
    const std::string aside = unreadableKey(key);
    if (qm::Prefs::HasKey(aside)) {
        // The same value as the copy is damage from before and is not noted again. A different
        // value is new damage, yet the earlier copy stays and this value is not copied.
        if (!sameStoredValue(key, aside)) newlyDamaged().push_back(key);
        return "an earlier unreadable text is already kept under " + aside;
    }
    newlyDamaged().push_back(key);
    qm::Prefs::CopyKey(key, aside);
    return "the stored text is kept under " + aside;
}
} // namespace

Stored read(const std::string& key) {
    Stored out;
    std::optional<std::string> text = KvStorageLocal::GetString(key);
    // No value means the text could not be deciphered; an empty text means nothing is stored and
    // returns the default, Absent.
    if (!text) {
        keepUnreadable(key, "it cannot be deciphered");
        out.found = Found::Unreadable;
        return out;
    }
    if (text->empty()) return out;
    JSONLoadResult loaded = LoadFromBase64(*text);
    if (!loaded) {
        keepUnreadable(key, loaded.error);
        out.found = Found::Unreadable;
        return out;
    }
    out.found = Found::Read;
    out.tree = std::move(*loaded.node);
    return out;
}

void keepUnreadable(const std::string& key, const std::string& why) {
    const std::string kept = keepAside(key);
    qm::Log::warning("Record " + key + " cannot be read (" + why + "); defaults in use, " + kept);
    // Added on each call, so a key reported twice is listed twice.
    unreadable().push_back(key);
}

void keepPartlyRead(const std::string& key, const std::string& why) {
    const std::string kept = keepAside(key);
    qm::Log::warning("Record " + key + " read in part (" + why + "); " + kept);
    partlyRead().push_back(key);
}

void write(const std::string& key, const JSONNode& tree) { KvStorageLocal::SetString(key, SaveToBase64(tree)); }

std::string unreadableKey(const std::string& key) { return key + ".unreadable"; }

const std::vector<std::string>& unreadableKeys() { return unreadable(); }

const std::vector<std::string>& partlyReadKeys() { return partlyRead(); }

const std::vector<std::string>& newlyDamagedKeys() { return newlyDamaged(); }

void forgetNewlyDamaged() { newlyDamaged().clear(); }

// Clears only the lists; copies already kept in Prefs stay.
void resetForTests() {
    unreadable().clear();
    partlyRead().clear();
    newlyDamaged().clear();
}

std::optional<int> intOf(const JSONNode& node) {
    if (!node.IsLeaf()) return std::nullopt;
    return qm::parseInt32(node.Value());
}

std::optional<int> intMember(const JSONNode& object, std::string_view key) {
    if (!object.HasKey(key)) return std::nullopt;
    return intOf(object.get(key));
}

std::optional<bool> boolMember(const JSONNode& object, std::string_view key) {
    if (!object.HasKey(key)) return std::nullopt;
    const JSONNode& node = object.get(key);
    // Empty text counts as no answer rather than as true or false, so the caller's default stands.
    if (!node.IsLeaf() || node.Value().empty()) return std::nullopt;
    return node.AsBool();
}

std::optional<std::string> textMember(const JSONNode& object, std::string_view key) {
    if (!object.HasKey(key)) return std::nullopt;
    const JSONNode& node = object.get(key);
    if (!node.IsLeaf()) return std::nullopt;
    return node.Value();
}

} // namespace recordStore
