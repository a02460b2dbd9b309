#include "storage/KvUserMap.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/RecordStore.h"

namespace {
constexpr int kWorlds = 3;
constexpr int kMapsPerWorld = 20;
} // namespace

KvUserMap& KvUserMap::Instance() {
    if (!mInstance) {
        mInstance.reset(new KvUserMap());
        KvUserMap& m = *mInstance;
        m.nMap = kWorlds;
        // The game's record is written before it is read back; an unreadable
        // one is kept aside first, like every other record.
        recordStore::read(keyStorage);
        m.saveLocalStorage();
        m.nLevelOneMap = kMapsPerWorld;
        m.lstMapWord.resize(kWorlds);
        for (int w = 0; w < kWorlds; ++w) m.lstMapWord[static_cast<size_t>(w)].Init(w, m.nLevelOneMap);
        m.inferPassedWorlds();
        m.load();
    }
    return *mInstance;
}

void KvUserMap::resetForTests() { mInstance.reset(); }

void KvUserMap::inferPassedWorlds() {
    // A world whose own record is unreadable (or lost its flag) was passed when its last map
    // was won, or when the player has already won maps in a later world
    // (later worlds open only once the earlier ones are passed).
    bool laterProgress = false;
    for (int w = static_cast<int>(lstMapWord.size()) - 1; w >= 0; --w) {
        KvUserMapWord& world = lstMapWord[static_cast<size_t>(w)];
        if (world.loadedFrom == recordStore::Found::Unreadable ||
            (world.loadedFrom == recordStore::Found::Read && !world.passedStored)) {
            const bool lastWon = world.nLevel > 0 && world.lstMapLevel.back().ranking > KvUserMapLevel::Open;
            world.passed = lastWon || laterProgress;
            if (world.passed) qm::Log::info(world.keyStorage + ": passed, worked out from the maps");
        }
        laterProgress = laterProgress || world.passed;
        for (const KvUserMapLevel& map : world.lstMapLevel)
            laterProgress = laterProgress || map.ranking > KvUserMapLevel::Open;
    }
}

int KvUserMap::getMaxPassedMapWordId() const {
    int passed = 0;
    const int n = std::min(nMap, static_cast<int>(lstMapWord.size()));
    for (int w = 0; w < n; ++w) passed += lstMapWord[static_cast<size_t>(w)].passed ? 1 : 0;
    return passed;
}

int KvUserMap::getMaxPassedMapLevelId(int iMapWordTmp) const {
    const KvUserMapWord* world = getUserMapWordById(iMapWordTmp);
    return world ? world->getMaxPassedMapLevelId() : 0;
}

KvUserMapWord* KvUserMap::getUserMapWordById(int iMapWordTmp) {
    return const_cast<KvUserMapWord*>(std::as_const(*this).getUserMapWordById(iMapWordTmp));
}

const KvUserMapWord* KvUserMap::getUserMapWordById(int iMapWordTmp) const {
    if (iMapWordTmp < 0 || iMapWordTmp >= static_cast<int>(lstMapWord.size())) {
        qm::Log::error("KvUserMap: there is no world " + std::to_string(iMapWordTmp));
        return nullptr;
    }
    return &lstMapWord[static_cast<size_t>(iMapWordTmp)];
}

void KvUserMap::setInfoMapLevelId2(int rankingTmp) {
    setInfoMapLevelId(currentWorldLevel, currentMapLevel, 0, rankingTmp);
}

void KvUserMap::setInfoMapLevelId(int iMapWordTmp, int iMapLevelTmp, int highScoreTmp, int rankingTmp) {
    KvUserMapWord* world = getUserMapWordById(iMapWordTmp);
    if (!world || !world->level(iMapLevelTmp, "setInfoMapLevelId")) return;
    // A win writes the map, maybe its world and the next map: one change of
    // progress that a crash must not leave half done.
    qm::Prefs::Batch batch;
    world->setInfoMapLevelId(iMapLevelTmp, highScoreTmp, rankingTmp);

    // Only a win opens the next map, and only when the won map was the last
    // open one (replaying an earlier map leaves the later ones alone).
    const int next = iMapLevelTmp + 1;
    if (next >= world->nLevel) return;
    if (world->lstMapLevel[static_cast<size_t>(iMapLevelTmp)].ranking <= KvUserMapLevel::Open) return;
    if (iMapLevelTmp != world->getMaxPassedMapLevelId()) return;
    KvUserMapLevel& nextMap = world->lstMapLevel[static_cast<size_t>(next)];
    if (nextMap.ranking < KvUserMapLevel::Open) {
        nextMap.ranking = KvUserMapLevel::Open;
        nextMap.saveLocalStorage();
    }
}

void KvUserMap::NextLevel() {
    KvUserMapWord* world = getUserMapWordById(currentWorldLevel);
    if (!world) return;
    currentMapLevel += 1;
    if (currentMapLevel < world->nLevel) return;
    currentMapLevel = 0;
    world->passed = true;
    world->saveLocalStorage();
    currentWorldLevel += 1;
}

const KvUserMapLevel* KvUserMap::currentLevel(const char* caller) const {
    const KvUserMapWord* world = getUserMapWordById(currentWorldLevel);
    return world ? world->level(currentMapLevel, caller) : nullptr;
}

bool KvUserMap::checkMapOpenedNoWin() const {
    const KvUserMapLevel* map = currentLevel("checkMapOpenedNoWin");
    return map && map->ranking == KvUserMapLevel::Open;
}

bool KvUserMap::checkRankingWonBigger(int ranking) const {
    const KvUserMapLevel* map = currentLevel("checkRankingWonBigger");
    return map && map->ranking > KvUserMapLevel::Open && map->ranking < ranking;
}

int KvUserMap::getMinusRanking(int ranking) const {
    const KvUserMapLevel* map = currentLevel("getMinusRanking");
    if (!map || map->ranking >= ranking) return 0;
    return ranking - map->ranking;
}

void KvUserMap::saveLocalStorage() {
    revision += 1;
    recordStore::write(keyStorage, getJSON());
}

JSONNode KvUserMap::getJSON() const {
    JSONNode tree = JSONNode::Object();
    tree["revision"] = revision;
    tree["nMap"] = nMap;
    return tree;
}

void KvUserMap::load() {
    recordStore::Stored stored = recordStore::read(keyStorage);
    if (stored.found != recordStore::Found::Read) return;
    auto present = [&](const char* key) { return stored.tree.HasKey(key) && !stored.tree.get(key).Value().empty(); };
    auto storedRevision = recordStore::intMember(stored.tree, "revision");
    auto storedNMap = recordStore::intMember(stored.tree, "nMap");
    if (!storedRevision || (present("nMap") && !storedNMap)) {
        recordStore::keepUnreadable(keyStorage, "its revision is missing or a member is not a number");
        return;
    }
    // Lower: older than what this run wrote; equal: the record just written.
    if (*storedRevision <= revision) return;
    revision = *storedRevision;
    if (storedNMap) nMap = *storedNMap;
}
