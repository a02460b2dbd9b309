/*
 * Loads one world and its maps, repairs rankings that could not be read, and records wins. Init
 * reads the world's record first, then each map's, and only then compares neighbouring maps. Later
 * results arrive through setInfoMapLevelId, which saves a map or the world only when something in
 * it changed.
 */
#include "storage/KvUserMapWord.h"

#include <optional>
#include <utility>

#include "platform/Log.h"

std::string KvUserMapWord::storageKey(int world) { return "KvUserMapWord" + std::to_string(world); }

void KvUserMapWord::Init(int idTmp, int numLevel) {
    id = idTmp;
    passed = false;
    passedStored = false;
    keyStorage = storageKey(id);
    recordStore::Stored stored = recordStore::read(keyStorage);
    loadedFrom = stored.found;
    if (stored.found == recordStore::Found::Read) {
        std::string why;
        if (!assignData(stored.tree, why)) {
            recordStore::keepUnreadable(keyStorage, why);
            loadedFrom = recordStore::Found::Unreadable;
        }
    }

    nLevel = numLevel < 0 ? 0 : numLevel;
    lstMapLevel.assign(static_cast<size_t>(nLevel), KvUserMapLevel{});
    std::vector<recordStore::Found> found;
    for (int i = 0; i < nLevel; ++i) found.push_back(lstMapLevel[static_cast<size_t>(i)].Init(id, i));
    // Runs after all the maps are loaded, because it looks at the neighbours on both sides.
    inferUnreadableMaps(found);
}

// Rankings 3, unreadable, 0 give the middle map 1 (bronze), since the open map after it proves a
// win. Rankings 3, unreadable, -1 give it 0, since only the win before it is proven. The result is
// kept in memory and not written here.
void KvUserMapWord::inferUnreadableMaps(const std::vector<recordStore::Found>& found) {
    // From the last map down, so a map worked out here counts as evidence
    // for the maps before it.
    bool laterOpen = false;
    for (int i = nLevel - 1; i >= 0; --i) {
        KvUserMapLevel& map = lstMapLevel[static_cast<size_t>(i)];
        if (found[static_cast<size_t>(i)] == recordStore::Found::Unreadable ||
            (found[static_cast<size_t>(i)] == recordStore::Found::Read && !map.rankingStored)) {
            // The map before has not been worked out yet at this point. If it was unreadable too
            // it still holds its default, at most Open, and so proves nothing.
            const int before = i > 0 ? lstMapLevel[static_cast<size_t>(i - 1)].ranking : KvUserMapLevel::Locked;
            int worked = map.ranking;
            if (laterOpen) worked = KvUserMapLevel::Dong;
            else if (before > KvUserMapLevel::Open) worked = KvUserMapLevel::Open;
            if (worked != map.ranking) {
                map.ranking = worked;
                qm::Log::info(map.keyStorage + ": ranking " + std::to_string(worked) +
                              " worked out from the maps around it");
            }
        }
        laterOpen = laterOpen || map.ranking >= KvUserMapLevel::Open;
    }
}

// Rankings 3, 1, 0, -1 stop at index 3 and give 2, a map that is open but not yet won. A locked
// map 0 gives -1, so callers must not use the result as an index unchecked.
int KvUserMapWord::getMaxPassedMapLevelId() const {
    for (int i = 0; i < nLevel; ++i)
        if (lstMapLevel[static_cast<size_t>(i)].ranking < KvUserMapLevel::Open) return i - 1;
    if (nLevel == 0) return 0;
    return lstMapLevel[static_cast<size_t>(nLevel - 1)].ranking == KvUserMapLevel::Open ? nLevel - 1 : 0;
}

void KvUserMapWord::setInfoMapLevelId(int iMapLevelTmp, int highScoreTmp, int rankingTmp) {
    KvUserMapLevel* map = level(iMapLevelTmp, "setInfoMapLevelId");
    if (!map) return;
    if (rankingTmp < KvUserMapLevel::Locked || rankingTmp > KvUserMapLevel::Vang) {
        qm::Log::error("setInfoMapLevelId: " + std::to_string(rankingTmp) + " is not a ranking");
        return;
    }
    if (highScoreTmp > map->highScore) {
        map->highScore = highScoreTmp;
        map->saveLocalStorage();
    }
    // A ranking of 0 opens a locked map, since 0 > -1, but changes nothing on one already open or
    // won.
    if (rankingTmp > map->ranking) {
        map->ranking = rankingTmp;
        map->saveLocalStorage();
    }
    // Tested apart from the ranking, so winning the last map again with no better medal still sets
    // a missing flag. With 20 maps, only index 19 gets here.
    if (rankingTmp > 0 && iMapLevelTmp + 1 >= nLevel && !passed) {
        passed = true;
        saveLocalStorage();
    }
}

void KvUserMapWord::saveLocalStorage() {
    keyStorage = storageKey(id);
    recordStore::write(keyStorage, getJSON());
}

JSONNode KvUserMapWord::getJSON() const {
    JSONNode tree = JSONNode::Object();
    tree["id"] = id;
    tree["passed"] = passed;
    return tree;
}

bool KvUserMapWord::assignData(const JSONNode& tree, std::string& why) {
    if (!tree.IsObject()) {
        why = "it is not an object";
        return false;
    }
    // Members whose text is empty or absent leave their fields alone.
    auto present = [&](const char* key) { return tree.HasKey(key) && !tree.get(key).Value().empty(); };
    std::optional<int> storedId;
    if (present("id")) {
        storedId = recordStore::intMember(tree, "id");
        if (!storedId) {
            why = "member id is not a number";
            return false;
        }
    }
    if (storedId && *storedId != id) {
        why = "it belongs to world " + std::to_string(*storedId);
        return false;
    }
    // A missing or empty flag does not refuse the record; passedStored stays false to show that
    // the value is only the default.
    if (auto storedPassed = recordStore::boolMember(tree, "passed")) {
        passed = *storedPassed;
        passedStored = true;
    }
    return true;
}

KvUserMapLevel* KvUserMapWord::level(int index, const char* caller) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is sound because this object is not const here.
    return const_cast<KvUserMapLevel*>(std::as_const(*this).level(index, caller));
}

const KvUserMapLevel* KvUserMapWord::level(int index, const char* caller) const {
    if (index < 0 || index >= nLevel) {
        qm::Log::error(std::string(caller) + ": world " + std::to_string(id) + " has no map " + std::to_string(index));
        return nullptr;
    }
    // Points into lstMapLevel, so it must not be kept across another Init, which refills the
    // vector.
    return &lstMapLevel[static_cast<size_t>(index)];
}
