/*
 * Loads the global state in one batch and can describe it as lines of text. loadGlobalState
 * touches the settings and then the three stores through their Instance() calls;
 * describeLoadedState reads the same statics and instances afterwards, and adds what the record
 * store could not read fully.
 */
#include "core/Bootstrap.h"

#include "core/GS.h"
#include "platform/Prefs.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/RecordStore.h"

namespace bootstrap {

namespace {

// Puts the separator before every value but the first, so 3 and 5 with ", " give "3, 5"; an empty
// list gives "none".
std::string joined(const std::vector<int>& values, const char* separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? separator : "") + std::to_string(values[i]);
    return out.empty() ? "none" : out;
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

// Sorts each map into one count: below Open is locked, equal to Open is open, and above it the
// ranking itself is the index into medals. Rankings therefore have to stay below 4, and a new one
// needs a larger array.
std::string describeWorld(const KvUserMapWord& world) {
    int locked = 0, open = 0, medals[4] = {};
    for (const KvUserMapLevel& map : world.lstMapLevel) {
        if (map.ranking < KvUserMapLevel::Open) ++locked;
        else if (map.ranking == KvUserMapLevel::Open) ++open;
        else ++medals[map.ranking];
    }
    return "world " + std::to_string(world.id) + (world.passed ? " (passed)" : "") + ": " +
           std::to_string(medals[KvUserMapLevel::Vang]) + " gold, " + std::to_string(medals[KvUserMapLevel::Bac]) +
           " silver, " + std::to_string(medals[KvUserMapLevel::Dong]) + " bronze, " + std::to_string(open) +
           " open, " + std::to_string(locked) + " locked";
}

} // namespace

// The batch lives until the function returns, so it has to be declared before the first load.
// GS::ensureLoaded opens its own batch inside it, but this outer one is what joins the settings
// with the records.
void loadGlobalState() {
    // A first start writes the settings, the game's record and the new
    // player's roster: all of them or, after a crash, none.
    qm::Prefs::Batch batch;
    GS::ensureLoaded();
    KvUserMap::Instance();
    KvUserInfo::Instance();
    HeroManage::Instance();
}

// Call loadGlobalState first: the GS values are read here directly, without ensureLoaded, and
// would otherwise be reported with whatever they hold before loading.
std::vector<std::string> describeLoadedState() {
    std::vector<std::string> out;
    out.push_back("preferences: " + (qm::Prefs::path().empty() ? std::string("(in memory)") : qm::Prefs::path()));
    out.push_back("sound: " + std::string(GS::isSoundOn ? "on" : "off"));
    out.push_back("language: " + GS::language);
    out.push_back("tutorial step: " + std::to_string(GS::guideStep) +
                  (GS::guideStep == GS::EndGuideStep ? " (finished)" : ""));
    int shared = 0;
    // Adds 1 for each mark other than '0', the same test checkShareThisMap uses, so "0110" counts
    // as 2.
    for (char c : GS::shareMapList) shared += c != '0';
    out.push_back("maps shared: " + std::to_string(shared) + " of " + std::to_string(GS::kMapSlots));
    int won = 0;
    // A time of 0 means the map has no win recorded yet.
    for (int t : GS::timeWinMapList) won += t != 0;
    out.push_back("maps with a best time: " + std::to_string(won));
    if (GS::isSetPlayTime) {
        out.push_back("play-time limit: " + std::to_string(GS::secPlayTime) + " s play, " +
                      std::to_string(GS::secFreezeTime) + " s freeze, from " + GS::DatetimeStartPlayTime.toString());
    } else {
        out.push_back(std::string("play-time limit: off") + (GS::dontAskSettime ? " (don't ask)" : ""));
    }

    const KvUserMap& map = KvUserMap::Instance();
    out.push_back("worlds passed: " + std::to_string(map.getMaxPassedMapWordId()) + " of " +
                  std::to_string(map.nMap));
    for (const KvUserMapWord& world : map.lstMapWord) out.push_back(describeWorld(world));
    out.push_back("current map: world " + std::to_string(map.currentWorldLevel) + ", map " +
                  std::to_string(map.currentMapLevel) + " (level " + std::to_string(map.IDMoi()) + ")");

    const KvUserInfo& info = KvUserInfo::Instance();
    out.push_back("profile: rated " + yesNo(info.isRatedGame) + ", first gift shown " +
                  yesNo(info.isShowGiftSkillFirst) + " (revision " + std::to_string(info.revision) + ")");

    const HeroManage& roster = HeroManage::Instance();
    out.push_back("coins: " + std::to_string(roster.coin));
    out.push_back("defenders owned: " + joined(roster.ownHero, ", "));
    out.push_back("defenders chosen: " + joined(roster.heroList, ", ") + " (" +
                  std::to_string(roster.heroList.size()) + " of " + std::to_string(HeroManage::kMaxHeroUse) + ")");
    // Copied into a vector because joined takes one.
    out.push_back("Mother Tree skill charges: " +
                  joined(std::vector<int>(roster.teemoSkillNum.begin(), roster.teemoSkillNum.end()), ", "));

    // Keys whose records were replaced by defaults and keys read in part are reported apart, and a
    // line appears only when its list has entries, so a healthy start adds neither.
    const auto& unreadable = recordStore::unreadableKeys();
    if (!unreadable.empty()) {
        std::string keys;
        for (const std::string& key : unreadable) keys += (keys.empty() ? "" : ", ") + key;
        out.push_back("unreadable records (defaults in use, stored texts kept under <key>.unreadable): " + keys);
    }
    const auto& partly = recordStore::partlyReadKeys();
    if (!partly.empty()) {
        std::string keys;
        for (const std::string& key : partly) keys += (keys.empty() ? "" : ", ") + key;
        out.push_back("records read in part (stored texts kept under <key>.unreadable): " + keys);
    }
    return out;
}

} // namespace bootstrap
