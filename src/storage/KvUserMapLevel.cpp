#include "storage/KvUserMapLevel.h"

std::string KvUserMapLevel::storageKey(int world, int map) {
    return "KvUserMapLevel" + std::to_string(world) + "_" + std::to_string(map);
}

recordStore::Found KvUserMapLevel::Init(int world, int map) {
    id = map;
    iWorld = world;
    highScore = 0;
    ranking = map == 0 ? Open : Locked;
    keyStorage = storageKey(world, map);
    recordStore::Stored stored = recordStore::read(keyStorage);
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

bool KvUserMapLevel::assignData(const JSONNode& tree, std::string& why) {
    auto storedId = recordStore::intMember(tree, "id");
    auto storedScore = recordStore::intMember(tree, "highScore");
    auto storedRanking = recordStore::intMember(tree, "ranking");
    auto storedWorld = recordStore::intMember(tree, "iWorld");
    if (!storedId || !storedScore || !storedRanking || !storedWorld) {
        why = "a member is missing or not a number";
        return false;
    }
    // A record that names another map would make the next write land on
    // that map's key.
    if (*storedId != id || *storedWorld != iWorld) {
        why = "it belongs to world " + std::to_string(*storedWorld) + ", map " + std::to_string(*storedId);
        return false;
    }
    if (*storedRanking < Locked || *storedRanking > Vang) {
        why = "ranking " + std::to_string(*storedRanking) + " is not a ranking";
        return false;
    }
    highScore = *storedScore;
    ranking = *storedRanking;
    return true;
}
