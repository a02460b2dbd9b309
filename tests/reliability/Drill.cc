// Reliability drills for the player's saved progress (not part of the test
// run: `./run drill [TRIALS]`).
//
//   qm_drill crash  [TRIALS] [DIR]   a writer changes every kind of record in a
//       loop and is killed with SIGKILL at a random moment; the checker then
//       demands that every record holds its old or its new value, none is
//       absent or kept aside as unreadable, and the store passes its check.
//   qm_drill damage [TRIALS] [DIR]   random page damage to a store holding a
//       player's progress; the checker counts progress kept, restored and
//       lost, and whether each loss was told to the player.
//
// Both print one summary line per drill and exit non-zero on any failure.
#include "core/Bootstrap.h"
#include "core/GS.h"
#include "core/StoreRecovery.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "storage/HeroManage.h"
#include "storage/JSONBinary.h"
#include "storage/KvStorageLocal.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"
#include "storage/RecordStore.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using qm::Prefs;

namespace {

void forgetLoaded() {
    GS::resetForTests();
    KvUserMap::resetForTests();
    KvUserInfo::resetForTests();
    HeroManage::resetForTests();
    recordStore::resetForTests();
}

// --------------------------------------------------------------- crash drill

constexpr int kWorlds = 3;
constexpr int kMaps = 20;

std::string marksOf(int step) {
    std::string marks(GS::kMapSlots, '0');
    for (int i = 0; i < GS::kMapSlots; ++i) marks[static_cast<size_t>(i)] = ((step + i) % 3 == 0) ? '1' : '0';
    return marks;
}

// One step of play at `step`: every record the game keeps gets a value made
// from the step, each through the code that owns it.
void writeStep(int step) {
    HeroManage::COIN(step);
    KvUserInfo& info = KvUserInfo::Instance();
    info.userid = step;  // a member the game never changes: the step, for the checker
    KvUserInfo::IsRatedGame(step % 2 == 1);

    KvUserMap& map = KvUserMap::Instance();
    for (int w = 0; w < kWorlds; ++w) {
        KvUserMapWord& world = *map.getUserMapWordById(w);
        for (KvUserMapLevel& level : world.lstMapLevel) {
            if (w == 0 && level.id == 19) continue;  // written by the win below
            level.highScore = step;
            level.ranking = step % 5 - 1;
            level.saveLocalStorage();
        }
        world.passed = step % 2 == 0;
        world.saveLocalStorage();
    }
    // A win in one go: the map, its world, the next map.
    map.setInfoMapLevelId(0, 19, step + 1, KvUserMapLevel::Vang);

    GS::timeWinMapList.fill(step);
    GS::setTimeWinList();
    GS::shareMapList = marksOf(step);
    KvStorageLocal::SetString(GS::str_shareMapList, GS::shareMapList);
    KvStorageLocal::SetInt(GS::str_shareMenu, step);
    GS::setSound(step % 2 == 0);
    GS::guideShare = step;
    GS::SaveGuideShare();
    GS::shareGuideMenu = step;
    Prefs::SetInt(GS::str_shareGuideMenu, step);
    GS::saveLanguage(step % 3 == 0 ? "EN" : step % 3 == 1 ? "VN" : "JP");
    GS::savePlayTime(true, step, step + 1, step % 2 == 1);
}

[[noreturn]] void writer(const std::string& file) {
    Prefs::open(file);
    bootstrap::loadGlobalState();
    // The roster is written first in a step: its coins name the step the
    // last run began, which is done again in full before the next.
    int step = HeroManage::COIN();
    while (true) writeStep(step++);
}

struct Seen {
    std::map<std::string, int> steps;  // record -> the step it holds
    std::vector<std::string> problems;
};

// Every key found in an earlier check: none of them may go missing.
std::set<std::string>& everSeen() {
    static std::set<std::string> keys;
    return keys;
}

bool present(const std::string& key, Seen& seen) {
    if (Prefs::HasKey(key)) {
        everSeen().insert(key);
        return true;
    }
    if (everSeen().count(key)) seen.problems.push_back(key + " is absent");
    return false;
}

std::optional<JSONNode> treeOf(const std::string& key, Seen& seen) {
    if (!present(key, seen)) return std::nullopt;
    auto plain = KvStorageLocal::GetString(key);
    if (!plain) {
        seen.problems.push_back(key + " does not decipher");
        return std::nullopt;
    }
    auto loaded = LoadFromBase64(*plain);
    if (!loaded) {
        seen.problems.push_back(key + " is no record: " + loaded.error);
        return std::nullopt;
    }
    return *loaded.node;
}

void expect(bool ok, const std::string& what, Seen& seen) {
    if (!ok) seen.problems.push_back(what);
}

// Reads the store as the drill's writer left it, straight from the keys.
Seen inspect() {
    Seen seen;
    for (const qm::PrefEntry& e : Prefs::entries())
        if (e.key.size() > 11 && e.key.substr(e.key.size() - 11) == ".unreadable")
            seen.problems.push_back(e.key + " exists");
    if (auto t = treeOf(HeroManage::keyStorage, seen)) seen.steps["roster"] = (*t)[2]["0"].AsInt();
    if (auto t = treeOf(KvUserInfo::keyStorage, seen)) {
        int step = (*t)["userid"].AsInt();
        seen.steps["profile"] = step;
        if (step != 0) expect((*t)["isShowRateGame"].AsBool() == (step % 2 == 1), "profile flag out of step", seen);
    }
    if (auto t = treeOf(KvUserMap::keyStorage, seen)) expect((*t)["nMap"].AsInt() == 3, "game record lost nMap", seen);
    for (int w = 0; w < kWorlds; ++w) {
        for (int m = 0; m < kMaps; ++m) {
            const std::string key = KvUserMapLevel::storageKey(w, m);
            auto t = treeOf(key, seen);
            if (!t) continue;
            int step = (*t)["highScore"].AsInt();
            // The win of map 19 of world 0 records the step after.
            if (w == 0 && m == 19) step -= 1;
            else expect((*t)["ranking"].AsInt() == step % 5 - 1, key + " ranking out of step", seen);
            seen.steps[key] = step;
        }
        treeOf(KvUserMapWord::storageKey(w), seen);
    }
    if (!present(GS::str_timeWinList, seen)) {
    } else if (auto times = KvStorageLocal::GetString(GS::str_timeWinList)) {
        std::string first = times->substr(0, times->find(';'));
        int step = std::atoi(first.c_str());
        std::string all = std::to_string(step);
        for (int i = 1; i < GS::kMapSlots; ++i) all += ";" + std::to_string(step);
        expect(*times == all, "timeWinList torn: " + *times, seen);
        seen.steps["timeWinList"] = step;
    } else {
        seen.problems.push_back("timeWinList unreadable");
    }
    if (auto menu = KvStorageLocal::GetString(GS::str_shareMenu)) seen.steps["shareMenu"] = std::atoi(menu->c_str());
    else seen.problems.push_back("shareMenu unreadable");
    if (auto marks = KvStorageLocal::GetString(GS::str_shareMapList)) {
        expect(marks->size() == static_cast<size_t>(GS::kMapSlots), "shareMapList torn", seen);
    } else {
        seen.problems.push_back("shareMapList unreadable");
    }
    for (const std::string* key : {&GS::str_isSoundOn, &GS::str_GuideStep, &GS::str_GuideShare, &GS::str_language,
                                   &GS::str_shareGuideMenu, &GS::str_dontAskSettime, &GS::str_isSetPlayTime,
                                   &GS::str_timePlayTime, &GS::str_timeFrezzeTime, &GS::str_timeStartPlayTime,
                                   &GS::str_timeStartFrezzeTime})
        present(*key, seen);

    // The limit's keys belong together.
    if (Prefs::GetInt(GS::str_isSetPlayTime) == 1) {
        int play = Prefs::GetInt(GS::str_timePlayTime);
        expect(Prefs::GetInt(GS::str_timeFrezzeTime) == play + 1, "freeze length out of step with play length", seen);
        expect(Prefs::GetInt(GS::str_dontAskSettime) == play % 2, "don't-ask out of step with play length", seen);
        qm::LogCapture quiet;
        qm::DateTime start = GS::StringToTime(Prefs::GetString(GS::str_timeStartPlayTime));
        qm::DateTime freeze = GS::StringToTime(Prefs::GetString(GS::str_timeStartFrezzeTime));
        expect(static_cast<int>(freeze.secondsSince(start) + 0.5) == play, "freeze start out of step", seen);
        seen.steps["playTime"] = play;
    }
    return seen;
}

int crashDrill(int trials, const std::string& dir) {
    const std::string file = dir + "/prefs.db";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 250000);
    int failures = 0;
    int lastStep = 0;
    for (int t = 1; t <= trials; ++t) {
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) writer(file);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        qm::LogCapture log;
        Prefs::open(file);
        Seen seen;
        if (auto rec = Prefs::takeRecovery()) seen.problems.push_back("store failed its check: " + rec->problem);
        std::string check = Prefs::checkProblems();
        if (!check.empty()) seen.problems.push_back("integrity: " + check);
        if (!Prefs::HasKey(HeroManage::keyStorage) && lastStep > 0) seen.problems.push_back("the roster is gone");
        if (Prefs::HasKey(HeroManage::keyStorage)) {
            Seen more = inspect();
            seen.steps = more.steps;
            seen.problems.insert(seen.problems.end(), more.problems.begin(), more.problems.end());
            int newest = 0, oldest = INT32_MAX;
            for (auto& [record, step] : seen.steps) {
                // A record the writer has not reached yet holds its default.
                if (step == 0 || (record.rfind("KvUserMapLevel", 0) == 0 && step == -1)) continue;
                newest = std::max(newest, step);
                oldest = std::min(oldest, step);
            }
            if (newest > 0 && newest - oldest > 1) {
                std::string behind;
                for (auto& [record, step] : seen.steps)
                    if (step > 0 && step < newest - 1) behind += " " + record;
                seen.problems.push_back("records from steps " + std::to_string(oldest) + " to " +
                                        std::to_string(newest) + ", behind:" + behind);
            }
            if (newest < lastStep) seen.problems.push_back("progress went back to step " + std::to_string(newest));
            static std::map<std::string, int> before;
            for (auto& [record, step] : seen.steps) {
                if (step < before[record])
                    seen.problems.push_back(record + " went back from step " + std::to_string(before[record]) +
                                            " to " + std::to_string(step));
                before[record] = step;
            }
            lastStep = std::max(lastStep, newest);
        }
        Prefs::close();
        forgetLoaded();
        if (!seen.problems.empty()) {
            ++failures;
            std::cerr << "trial " << t << ":";
            for (const std::string& p : seen.problems) std::cerr << " [" << p << "]";
            std::cerr << "\n";
        }
    }
    std::cout << "crash drill: " << trials << " trials, " << failures << " failures, last step " << lastStep << "\n";
    return failures == 0 ? 0 : 1;
}

// -------------------------------------------------------------- damage drill

// A player well into the game, stored and closed.
void populate(const std::string& file) {
    Prefs::open(file);
    forgetLoaded();
    bootstrap::loadGlobalState();
    GS::FinishGuide();
    GS::setShareThisMap(0, 3);
    GS::setShareMennu();
    GS::timeWinMapList[2] = 57;
    GS::timeWinMapList[7] = 120;
    GS::setTimeWinList();
    GS::savePlayTime(true, 3600, 600, false);
    HeroManage& roster = HeroManage::Instance();
    roster.addOwnHero(40021);
    roster.addOwnHero(40031);
    roster.addUseHero(40021);
    roster.PlusTeemoSkill(83001, 4);
    HeroManage::COIN(345);
    KvUserMap& map = KvUserMap::Instance();
    const int rankings[] = {3, 2, 3, 1, 3, 2, 2, 3, 1, 3, 3, 2, 3, 3, 2, 1, 3, 2, 3, 3};
    for (int m = 0; m < kMaps; ++m) map.setInfoMapLevelId(0, m, 0, rankings[m]);
    map.currentWorldLevel = 0;
    map.currentMapLevel = 19;
    map.NextLevel();
    for (int m = 0; m < 6; ++m) map.setInfoMapLevelId(1, m, 0, rankings[m]);
    KvUserInfo::IsRatedGame(true);
    KvUserInfo::IsShowGiftSkillFirst(true);
    Prefs::close();
    forgetLoaded();
}

// What a start of the game shows of the player's state, line by line.
std::vector<std::string> picture() {
    std::vector<std::string> lines;
    for (const std::string& line : bootstrap::describeLoadedState())
        if (line.rfind("preferences:", 0) != 0 && line.rfind("unreadable records", 0) != 0 &&
            line.rfind("records read in part", 0) != 0 &&
            line.rfind("current map:", 0) != 0)
            lines.push_back(line);
    return lines;
}

// Settings of lesser weight, stored in the clear: a changed byte there is
// not seen by anything, and they are counted apart from progress.
bool isSetting(const std::string& line) {
    for (const char* p : {"sound:", "language:", "tutorial step:", "play-time limit:"})
        if (line.rfind(p, 0) == 0) return true;
    return false;
}

struct Outcome {
    bool crashed = false;
    bool notice = false;
    bool noticeRestored = false;
    std::vector<std::string> lines;
};

// One start of the game on the damaged store, in a child process so that
// a crash is seen as one.
Outcome startOn(const std::string& file) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Prefs::open(file);
        auto notice = takeStoreRecoveryNotice();
        std::ostringstream out;
        out << (notice ? 1 : 0) << (notice && notice->restored ? 1 : 0) << "\n";
        for (const std::string& line : picture()) out << line << "\n";
        std::string text = out.str();
        if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome o;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() < 3) {
        o.crashed = true;
        return o;
    }
    o.notice = text[0] == '1';
    o.noticeRestored = text[1] == '1';
    std::istringstream in(text.substr(3));
    for (std::string line; std::getline(in, line);) o.lines.push_back(line);
    return o;
}

int damageDrill(int trials, const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string pristine = dir + "/pristine.db";
    populate(pristine);
    Prefs::open(pristine);
    bootstrap::loadGlobalState();
    const std::vector<std::string> expected = picture();
    Prefs::close();
    forgetLoaded();
    const auto bytes = [&] {
        std::ifstream in(pristine, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const size_t pageSize = 4096;
    const size_t pages = bytes.size() / pageSize;

    std::mt19937 rng(1224);
    int kept = 0, restored = 0, lostTold = 0, lostSilent = 0, settingsSilent = 0, crashes = 0, falseAlarms = 0;
    const std::string file = dir + "/trial/prefs.db";
    for (int t = 1; t <= trials; ++t) {
        fs::remove_all(dir + "/trial");
        fs::create_directories(dir + "/trial");
        std::string damaged = bytes;
        const size_t page = std::uniform_int_distribution<size_t>(0, pages - 1)(rng);
        const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
        size_t from = page * pageSize, length = pageSize;
        if (kind == 2) {  // a short run of bytes somewhere in the page
            length = std::uniform_int_distribution<size_t>(1, 64)(rng);
            from += std::uniform_int_distribution<size_t>(0, pageSize - length)(rng);
        }
        for (size_t i = from; i < from + length; ++i)
            damaged[i] = kind == 1 ? '\0' : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
        std::ofstream(file, std::ios::binary) << damaged;

        Outcome o = startOn(file);
        if (o.crashed) {
            ++crashes;
            std::cerr << "trial " << t << ": the game crashed (page " << page << ", kind " << kind << ")\n";
            continue;
        }
        bool progressLost = false, settingLost = false;
        for (const std::string& line : expected) {
            bool found = std::find(o.lines.begin(), o.lines.end(), line) != o.lines.end();
            if (!found) (isSetting(line) ? settingLost : progressLost) = true;
        }
        const bool told = o.notice && !o.noticeRestored;
        if (progressLost) {
            if (told) ++lostTold;
            else {
                ++lostSilent;
                std::cerr << "trial " << t << ": progress lost without a word (page " << page << ", kind " << kind
                          << "):";
                for (const std::string& line : expected)
                    if (std::find(o.lines.begin(), o.lines.end(), line) == o.lines.end()) std::cerr << " [" << line << "]";
                std::cerr << "\n";
            }
        } else if (o.notice) {
            if (o.noticeRestored) ++restored;
            else ++falseAlarms;  // told of a loss that the picture does not show
        } else {
            ++kept;
        }
        if (settingLost && !o.notice) ++settingsSilent;
    }
    std::cout << "damage drill: " << trials << " trials over " << pages << " pages: " << kept << " kept, " << restored
              << " restored, " << lostTold << " lost and told, " << falseAlarms << " told of a loss not seen, "
              << lostSilent << " lost silently, " << crashes << " crashes; settings changed silently in "
              << settingsSilent << "\n";
    return lostSilent == 0 && crashes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qm::Log::setEcho(false);
    const std::string mode = argc > 1 ? argv[1] : "";
    const int trials = argc > 2 ? std::atoi(argv[2]) : 1000;
    const std::string dir = argc > 3 ? argv[3] : (fs::temp_directory_path() / ("qm-drill-" + mode)).string();
    if (mode == "crash") return crashDrill(trials, dir);
    if (mode == "damage") return damageDrill(trials, dir);
    std::cerr << "usage: qm_drill crash|damage [TRIALS] [DIR]\n";
    return 2;
}
