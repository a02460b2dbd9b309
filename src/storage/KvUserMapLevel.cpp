/*
 * Loads, checks and writes one map's record. Init sets a new player's defaults, then assignData
 * lays the stored members over them. A refused tree is handed to recordStore::keepUnreadable, so
 * the old text is set aside before a later saveLocalStorage can replace it.
 */
#include "storage/KvUserMapLevel.h"

#include <optional>

std::string KvUserMapLevel::storageKey(int world, int map) {
    return "KvUserMapLevel" + std::to_string(world) + "_" + std::to_string(map);
}

recordStore::Found KvUserMapLevel::Init(int world, int map) {
    id = map;
    iWorld = world;
    highScore = 0;
    ranking = map == 0 ? Open : Locked;
    keyStorage = storageKey(world, map);
    rankingStored = false;
    recordStore::Stored stored = recordStore::read(keyStorage);
    // Absent and Unreadable both leave the defaults set above; read has already reported an
    // unreadable text, so it is not reported again here.
    if (stored.found != recordStore::Found::Read) return stored.found;
    std::string why;
    if (!assignData(stored.tree, why)) {
        recordStore::keepUnreadable(keyStorage, why);
        return recordStore::Found::Unreadable;
    }
    return recordStore::Found::Read;
}

void KvUserMapLevel::saveLocalStorage() {
    keyStorage = storageKey(iWorld, id);
    recordStore::write(keyStorage, getJSON());
}

JSONNode KvUserMapLevel::getJSON() const {
    JSONNode tree = JSONNode::Object();
    tree["id"] = id;
    tree["highScore"] = highScore;
    tree["ranking"] = ranking;
    tree["iWorld"] = iWorld;
    return tree;
}

namespace {
// A member that is there with a text: its integer, or `bad` when the text is
// no number. Absent or empty: none, and nothing is wrong.
std::optional<int> presentInt(const JSONNode& tree, const char* key, std::string& bad) {
    if (!tree.HasKey(key) || tree.get(key).Value().empty()) return std::nullopt;
    auto value = recordStore::intMember(tree, key);
    // With several bad members, the last one read is the one named.
    if (!value) bad = std::string("member ") + key + " is not a number";
    return value;
}
} // namespace

// Every check comes before the first assignment, so a refused record leaves Init's defaults whole.
bool KvUserMapLevel::assignData(const JSONNode& tree, std::string& why) {
    if (!tree.IsObject()) {
        why = "it is not an object";
        return false;
    }
    std::string bad;
    auto storedId = presentInt(tree, "id", bad);
    auto storedScore = presentInt(tree, "highScore", bad);
    auto storedRanking = presentInt(tree, "ranking", bad);
    auto storedWorld = presentInt(tree, "iWorld", bad);
    if (!bad.empty()) {
        why = bad;
        return false;
    }
    // A record that names another map would make the next write land on
    // that map's key.
    if ((storedId && *storedId != id) || (storedWorld && *storedWorld != iWorld)) {
        why = "it belongs to world " + std::to_string(storedWorld.value_or(iWorld)) + ", map " +
              std::to_string(storedId.value_or(id));
        return false;
    }
    // Accepts -1 to 3; a stored 4 refuses the whole record, its score included.
    if (storedRanking && (*storedRanking < Locked || *storedRanking > Vang)) {
        why = "ranking " + std::to_string(*storedRanking) + " is not a ranking";
        return false;
    }
    if (storedScore) highScore = *storedScore;
    if (storedRanking) ranking = *storedRanking;
    // A record without a ranking is still accepted; the false flag here tells
    // KvUserMapWord::inferUnreadableMaps to work one out.
    rankingStored = storedRanking.has_value();
    return true;
}
