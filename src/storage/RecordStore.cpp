#include "storage/RecordStore.h"

#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Prefs.h"
#include "storage/JSONBinary.h"
#include "storage/KvStorageLocal.h"

namespace recordStore {

namespace {
std::vector<std::string>& unreadable() {
    static std::vector<std::string> keys;
    return keys;
}
} // namespace

Stored read(const std::string& key) {
    Stored out;
    std::optional<std::string> text = KvStorageLocal::GetString(key);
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
    const std::string aside = unreadableKey(key);
    std::string kept;
    if (qm::Prefs::HasKey(aside)) {
        kept = "an earlier unreadable text is already kept under " + aside;
    } else {
        qm::Prefs::SetString(aside, qm::Prefs::GetString(key));
        kept = "the stored text is kept under " + aside;
    }
    qm::Log::warning("Record " + key + " cannot be read (" + why + "); defaults in use, " + kept);
    unreadable().push_back(key);
}

void write(const std::string& key, const JSONNode& tree) { KvStorageLocal::SetString(key, SaveToBase64(tree)); }

std::string unreadableKey(const std::string& key) { return key + ".unreadable"; }

const std::vector<std::string>& unreadableKeys() { return unreadable(); }

void resetForTests() { unreadable().clear(); }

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
