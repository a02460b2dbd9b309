/*
 * Holds the game's settings and counters as statics, loaded once from storage and written back by
 * the setters. ensureLoaded runs the getters: a missing key is stored with its default, and a
 * value that can't be used is kept aside before the default replaces it in memory. Sound, tutorial
 * and language go through Prefs, while share marks, the menu share and win times go through
 * KvStorageLocal. The setters call ensureLoaded first, so a change is made on top of the stored
 * state.
 */
#include "core/GS.h"

#include "core/Names.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "storage/KvStorageLocal.h"
#include "storage/KvUserMap.h"
#include "storage/RecordStore.h"
#include "text/TxtTrans.h"

#include <cstdio>
#include <optional>

using qm::Log;
using qm::Prefs;

namespace {

// Pads to at least two digits without cutting longer numbers: 7 gives "07", 123 gives "123". The
// buffer has room for the longest long long with its sign and terminator.
std::string twoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

} // namespace

// A plain setting stored as the other kind reads as the default and the next
// setting writes over it: keep it aside first, like the records.
void GS::keepOtherKind(const std::string& key, bool number) {
    const auto kind = Prefs::KindOf(key);
    // Nothing stored, or the expected kind stored, needs no copy.
    if (!kind || (*kind == qm::PrefKind::Int) == number) return;
    recordStore::keepUnreadable(key, number ? "it holds a text, not a number" : "it holds a number, not a text");
}

// ---------------------------------------------------------------- loading

bool GS::isLoaded() { return loaded_; }

void GS::ensureLoaded() {
    // loading_ stops recursion: getGuideStep and getLanguage save defaults through SaveGuideStep
    // and saveLanguage, and those call ensureLoaded again while loaded_ is still false.
    if (loaded_ || loading_) return;
    loading_ = true;
    // A first start writes every setting's default: all of them or none.
    Prefs::Batch batch;
    // Both dates and the win times get their starting values before the getters run, so a getter
    // that finds nothing stored leaves a defined state.
    DatetimeStartPlayTime = qm::Clock::now();
    DatetimeStartFreezeTime = DatetimeStartPlayTime;
    timeWinMapList.fill(0);
    getIsSound();
    getGuideStep();
    getGuideShare();
    getShareMapList();
    getShareMenu();
    getShareGuideMenu();
    getTimeWinMapList();
    getLanguage();
    getPlayTime();
    loading_ = false;
    loaded_ = true;
}

// Resets the memory only; stored preferences stay, and the next ensureLoaded reads them again. A
// new static needs its default here too, or its value leaks from one test into the next.
void GS::resetForTests() {
    loaded_ = false;
    loading_ = false;
    isDebug = true;
    isStartFromStartScene = false;
    isSoundOn = true;
    guideStep = 0;
    guideShare = 0;
    shareMapList = std::string(kMapSlots, '0');
    shareMenu = 0;
    shareGuideMenu = 0;
    language = languageName::English;
    timeWinMapList.fill(0);
    isSetPlayTime = false;
    dontAskSettime = false;
    DatetimeStartPlayTime = qm::DateTime();
    DatetimeStartFreezeTime = qm::DateTime();
    timeStartPlayTime.clear();
    timeStartFreezeTime.clear();
    secPlayTime = 0;
    secFreezeTime = 0;
    timeStartThisMap = 0;
    lastTimeStatusBeforePause = TimeStatusValue::PLAYX1;
    timeStatus = TimeStatusValue::PLAYX1;
    isPausingByPressButton = false;
    timeFullAds = 120;
    lastTimeFullAds = 0;
    TxtTrans::isSetLanguageFirstTime = false;
}

void GS::getIsSound() {
    keepOtherKind(str_isSoundOn, true);
    if (!Prefs::HasKey(str_isSoundOn)) {
        Prefs::SetInt(str_isSoundOn, isSoundOn ? 1 : 0);
    } else {
        // Any stored number other than 1 turns the sound off.
        isSoundOn = Prefs::GetInt(str_isSoundOn) == 1;
    }
}

void GS::getGuideStep() {
    keepOtherKind(str_GuideStep, true);
    if (Prefs::HasKey(str_GuideStep)) {
        // Only the finished state survives a restart. Whatever other step is stored becomes 0, and
        // that is saved at once.
        guideStep = Prefs::GetInt(str_GuideStep);
        if (guideStep != EndGuideStep) {
            // An interrupted tutorial always starts again from its first step.
            Log::warning("Restart guideStep = " + std::to_string(guideStep));
            guideStep = 0;
            SaveGuideStep();
        }
    } else {
        guideStep = 0;
        SaveGuideStep();
        Log::info("Start guideStep = " + std::to_string(guideStep));
    }
}

void GS::getGuideShare() {
    keepOtherKind(str_GuideShare, true);
    if (!Prefs::HasKey(str_GuideShare)) {
        guideShare = 0;
        Prefs::SetInt(str_GuideShare, guideShare);
    } else {
        guideShare = Prefs::GetInt(str_GuideShare);
    }
}

void GS::getShareMapList() {
    if (!KvStorageLocal::HasKey(str_shareMapList)) {
        KvStorageLocal::SetString(str_shareMapList, shareMapList);
        return;
    }
    std::optional<std::string> stored = KvStorageLocal::GetString(str_shareMapList);
    // Both the length and the characters are checked because checkShareThisMap and setShareThisMap
    // index this string by slot without looking at its size.
    const bool marks = stored && stored->size() == static_cast<size_t>(kMapSlots) &&
                       stored->find_first_not_of("01") == std::string::npos;
    if (marks) {
        shareMapList = *stored;
    } else {
        // Unreadable, the wrong length or not marks: no map has paid its
        // share reward yet.
        // The stored value is left alone until the next share rewrites it,
        // and kept aside before that.
        Log::warning("getShareMapList: stored value unreadable, using " + std::to_string(kMapSlots) + " zeros");
        recordStore::keepUnreadable(str_shareMapList, stored ? "it is not " + std::to_string(kMapSlots) +
                                                                   " marks of 0 or 1"
                                                             : "it cannot be deciphered");
        shareMapList = std::string(kMapSlots, '0');
    }
}

void GS::getShareMenu() {
    if (!KvStorageLocal::HasKey(str_shareMenu)) {
        KvStorageLocal::SetInt(str_shareMenu, shareMenu);
    } else {
        shareMenu = KvStorageLocal::GetInt(str_shareMenu);
        // Reads as 0, and the first share would write over it: keep it.
        std::optional<std::string> stored = KvStorageLocal::GetString(str_shareMenu);
        // Reads the text a second time because GetInt's 0 alone can't tell a stored 0 from a
        // broken value. The value is kept aside when it can't be deciphered or isn't a number.
        if (!stored || !qm::parseInt32(*stored))
            recordStore::keepUnreadable(str_shareMenu, "it is not a number it can be deciphered to");
    }
}

void GS::getShareGuideMenu() {
    keepOtherKind(str_shareGuideMenu, true);
    if (!Prefs::HasKey(str_shareGuideMenu)) {
        Prefs::SetInt(str_shareGuideMenu, shareGuideMenu);
    } else {
        shareGuideMenu = Prefs::GetInt(str_shareGuideMenu);
    }
}

// Accepts the list only whole: exactly kMapSlots numbers separated by ';'. One wrong field or a
// wrong count resets all the times to 0 and stores that, since a shifted list would give times to
// the wrong maps.
void GS::getTimeWinMapList() {
    if (!KvStorageLocal::HasKey(str_timeWinList)) {
        setDefaultTimeWinList();
    } else {
        std::optional<std::string> stored = KvStorageLocal::GetString(str_timeWinList);
        std::string text = stored.value_or("");
        // Whatever stored list is reset is kept aside first: it may still
        // hold the player's best times.
        auto resetKeeping = [](const std::string& why) {
            recordStore::keepUnreadable(str_timeWinList, why);
            setDefaultTimeWinList();
        };
        if (!stored) {
            resetKeeping("it cannot be deciphered");
        } else if (text.empty()) {
            // An empty text holds no times, so there is nothing to keep aside.
            setDefaultTimeWinList();
        } else {
            std::vector<std::string> parts;
            size_t start = 0;
            // Splits on ';' and keeps empty fields: "5;0;12" gives three parts, and "5;0;" also
            // gives three, the last one empty. A trailing separator therefore changes the count;
            // timeWinListText writes none.
            while (true) {
                size_t semi = text.find(';', start);
                parts.push_back(text.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
                if (semi == std::string::npos) break;
                start = semi + 1;
            }
            if (parts.size() != static_cast<size_t>(kMapSlots)) {
                resetKeeping(std::to_string(parts.size()) + " times instead of " + std::to_string(kMapSlots));
            } else {
                // Parsed into a local array and copied over only when every field is good, so a
                // bad field late in the list can't leave a mix of new and old times.
                std::array<int, kMapSlots> read{};
                bool ok = true;
                for (int i = 0; i < kMapSlots && ok; ++i) {
                    qm::ParseError err;
                    std::optional<int> v = qm::parseInt32(parts[static_cast<size_t>(i)], &err);
                    if (!v) {
                        Log::warning("getTimeWinMapList Error: " + err.description);
                        ok = false;
                    } else {
                        read[static_cast<size_t>(i)] = *v;
                    }
                }
                if (ok) timeWinMapList = read;
                else resetKeeping("a time is not a number");
            }
        }
    }
    Log::info("timeWinMapList: " + timeWinListText());
}

void GS::getLanguage() {
    keepOtherKind(str_language, false);
    if (Prefs::HasKey(str_language)) {
        language = Prefs::GetString(str_language);
        TxtTrans::SetLang(language);
    } else {
        // Raised only when no language is stored; saveLanguage then sets and stores English, so
        // the next start takes the other branch.
        TxtTrans::isSetLanguageFirstTime = true;
        saveLanguage(languageName::English);
    }
}

// ---------------------------------------------------------------- settings

void GS::setSound(bool isOn) {
    ensureLoaded();
    isSoundOn = isOn;
    Prefs::SetInt(str_isSoundOn, isOn ? 1 : 0);
}

void GS::saveLanguage(const std::string& langName) {
    ensureLoaded();
    language = langName;
    TxtTrans::SetLang(language);
    Log::info("setLanguage: " + langName);
    Prefs::SetString(str_language, langName);
}

// Load before changing guideStep: if the first load happens in here, it replaces the caller's
// value with the stored one before saving. FinishGuide calls ensureLoaded ahead of its assignment
// for that reason.
void GS::SaveGuideStep() {
    ensureLoaded();
    Prefs::SetInt(str_GuideStep, guideStep);
}

void GS::FinishGuide() {
    ensureLoaded();
    Log::info("Finish guideStep = " + std::to_string(guideStep));
    guideStep = EndGuideStep;
    SaveGuideStep();
}

void GS::SaveGuideShare() {
    // The same order holds for guideShare: load, change, then save.
    ensureLoaded();
    Prefs::SetInt(str_GuideShare, guideShare);
}

// ---------------------------------------------------------------- sharing

int GS::mapSlot(int world, int level) {
    // Each of the two worlds owns half of the slots, world 0 first. If kMapSlots were 20, level 3
    // of world 1 would be 3 + 10 = 13, and level 10 would give -1. Callers have to test for -1
    // before indexing.
    if (world < 0 || world > 1 || level < 0 || level >= kMapSlots / 2) return -1;
    return level + (kMapSlots / 2) * world;
}

bool GS::checkShareThisMap(int world, int level) {
    ensureLoaded();
    int slot = mapSlot(world, level);
    // A map without a slot reads as not shared.
    if (slot < 0) return false;
    return shareMapList[static_cast<size_t>(slot)] != '0';
}

void GS::setShareThisMap(int world, int level) {
    // Has to come before the mark is set: the whole string is written back, so marking an unloaded
    // one would wipe the shares stored earlier.
    ensureLoaded();
    int slot = mapSlot(world, level);
    if (slot < 0) {
        Log::warning("setShareThisMap() but world = " + std::to_string(world) + ", level = " + std::to_string(level));
        return;
    }
    shareMapList[static_cast<size_t>(slot)] = '1';
    KvStorageLocal::SetString(str_shareMapList, shareMapList);
}

// Unlike the map marks this is a single number for the whole menu, and setting it again just
// rewrites 1.
void GS::setShareMennu() {
    ensureLoaded();
    shareMenu = 1;
    KvStorageLocal::SetInt(str_shareMenu, shareMenu);
}

void GS::setShareMenuGuide() {
    ensureLoaded();
    shareGuideMenu = 3;
    Log::info("setShareMenuGuide: " + std::to_string(shareGuideMenu));
    Prefs::SetInt(str_shareGuideMenu, shareGuideMenu);
}

// ---------------------------------------------------------------- win times

std::string GS::timeWinListText() {
    // Writes the format getTimeWinMapList reads back, with the separator between fields only. A
    // change here has to be matched there, or stored times are reset at the next load.
    std::string out;
    for (int i = 0; i < kMapSlots; ++i) {
        if (i) out += ';';
        out += std::to_string(timeWinMapList[static_cast<size_t>(i)]);
    }
    return out;
}

void GS::setStartTimeThisMap() {
    ensureLoaded();
    // Call this when a map starts: setTimeWinThisMap measures from this moment, and without a new
    // start it would count from the previous map's.
    timeStartThisMap = qm::Time::time();
    KvUserMap& map = KvUserMap::Instance();
    int slot = mapSlot(map.currentWorldLevel, map.currentMapLevel);
    // Worlds past the second keep no win times.
    std::string past = slot < 0 ? std::string("none") : std::to_string(timeWinMapList[static_cast<size_t>(slot)]);
    Log::info("Time won this map in past: " + past);
}

void GS::setTimeWinThisMap(int world, int level) {
    ensureLoaded();
    // Tested apart from the slot, so the log names the argument that is out of range.
    if (world != 0 && world != 1) {
        Log::error("setTimeWinThisMap() but world = " + std::to_string(world));
        return;
    }
    int slot = mapSlot(world, level);
    if (slot < 0) {
        Log::error("setTimeWinThisMap() but level = " + std::to_string(level));
        return;
    }
    // Whole seconds, with the fraction dropped: 83.9 becomes 83.
    int newTime = static_cast<int>(qm::Time::time() - timeStartThisMap);
    int& stored = timeWinMapList[static_cast<size_t>(slot)];
    Log::info("setTimeWinThisMap " + std::to_string(world) + ", " + std::to_string(level) +
              ": new value: " + std::to_string(newTime) + "; old value: " + std::to_string(stored));
    // 0 stands for no time yet, so the first win is stored whatever it is. After that only a
    // shorter time counts: with 90 stored, 83 replaces it, while 90 or 95 changes and writes
    // nothing.
    if (stored != 0 && stored <= newTime) return;
    stored = newTime;
    setTimeWinList();
}

void GS::setTimeWinList() { KvStorageLocal::SetString(str_timeWinList, timeWinListText()); }

void GS::setDefaultTimeWinList() {
    // The zeros are stored as well as set, so the old list in storage is gone after this; keep it
    // aside first if it matters.
    timeWinMapList.fill(0);
    setTimeWinList();
}

// ---------------------------------------------------------------- speed

void GS::setTimeScale(TimeStatusValue newTimeStatus) {
    // Each known status changes the engine's time scale and timeStatus together, so the two agree;
    // an unknown value changes neither.
    ensureLoaded();
    switch (newTimeStatus) {
    case TimeStatusValue::PLAYX2:
        qm::Time::setTimeScale(2);
        timeStatus = TimeStatusValue::PLAYX2;
        break;
    case TimeStatusValue::PLAYX1:
        qm::Time::setTimeScale(1);
        timeStatus = TimeStatusValue::PLAYX1;
        break;
    case TimeStatusValue::PAUSE:
        qm::Time::setTimeScale(0);
        // A second pause must not record PAUSE as the speed to return to: PLAYX2, PAUSE, PAUSE
        // still leaves PLAYX2 here.
        if (timeStatus != TimeStatusValue::PAUSE) lastTimeStatusBeforePause = timeStatus;
        timeStatus = TimeStatusValue::PAUSE;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- lookups

std::string GS::GetNameHero(int idHero) {
    // Dropping the last digit groups ten ids under one name: 40013 / 10 is 4001, so 40010 to 40019
    // are all "Heiha". Ids outside the known groups get "Defender".
    switch (idHero / 10) {
    case 4001: return "Heiha";
    case 4002: return "Hapai";
    case 4003: return "Rakhi";
    case 4004: return "Nakui";
    case 4005: return "Tarah";
    case 4006: return "Wuhuk";
    case 4007: return "Pipah";
    case 4008: return "Putaw";
    default: break;
    }
    if (idHero >= 41000 && idHero <= 41009) return "Tokat";
    return "Defender";
}

float GS::getTimeDragonSpitFire(int levelX) {
    // Any level other than 2 or 3, including 0 and those above 3, gives 1.
    if (levelX == 2) return 1.25f;
    if (levelX == 3) return 1.5f;
    return 1.0f;
}

std::string GS::getLevelNumberString() {
    KvUserMap& map = KvUserMap::Instance();
    // Both numbers count from 0 inside and from 1 in the text: world 0, map 4 gives "01_05".
    return twoDigits(map.currentWorldLevel + 1) + "_" + twoDigits(map.currentMapLevel + 1);
}

bool GS::InternetStatus() {
    // Asks the platform afresh on every call and keeps no result, so each failed check logs its
    // own warning.
    if (qm::Application::internetReachable()) return true;
    Log::warning("No Internet access!!!");
    return false;
}
