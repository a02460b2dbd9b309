// Quillmere, the game. It loads the global state from the player's data
// directory, opens the window and plays the first scene. Built without the
// backend (QM_BACKEND=OFF, headless machines) it only runs the start-up and
// reports what it loaded.
#include "battle/GridController.h"
#include "core/Bootstrap.h"
#include "core/GS.h"
#include "data/HeroData.h"
#include "platform/Application.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "scenes/GameComponents.h"
#include "scenes/GameScenes.h"
#include "scenes/Portrait.h"
#include "scenes/Showcase.h"
#include "scenes/SoldierLineup.h"
#include "sim/BattleRecorder.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"
#include "text/TxtTrans.h"

#ifdef QM_WITH_BACKEND
#include "backend/Backend.h"
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quillmere [options]\n"
    "  --fullscreen          fill the screen\n"
    "  --size WxH            window size in points (default 1280x720)\n"
    "  --scene NAME          open this scene first (Showcase: the renderer's showcase,\n"
    "                        ShowcaseCrowd: the same with 60 soldiers, for --bench,\n"
    "                        Portrait: the defender QM_PORTRAIT_ID names, for its picture)\n"
    "  --lang EN|VN|JP       play this run in a language without storing it\n"
    "  --world W, --map M    the world and map to play (0-based), as if picked on the map board;\n"
    "                        with --scene Gameplay2 the battle opens straight on that map\n"
    "  --screenshot FILE     write a PNG of the last frame and quit (with --frames)\n"
    "  --frames N            quit after N frames (default 30 with --screenshot)\n"
    "  --bench               print start-up time, frame times and peak memory at the end\n"
    "  --fixed-step          every frame is one tick: exactly 1/60 s of real and game time\n"
    "  --ticks-per-frame N   with --fixed-step, every frame plays N ticks (1-8) and draws once:\n"
    "                        a scripted run plays the same, N times faster\n"
    "  --msaa 0|2|4          samples per pixel of the 3D scene (default: none on a software\n"
    "                        renderer, 4 on a GPU; QUILLMERE_MSAA sets it too)\n"
    "  --record FILE         write the battle commands you give, with their frames, as a script\n"
    "                        that --script (or quillmere-sim --script) replays\n"
    "  --script FILE         play the inputs of a JSON Lines script (see the README), frame 0\n"
    "                        being the first frame of the first scene\n"
    "  --heroes ID,...       the defenders chosen (and owned) for this run, at most five\n"
    "                        level-1 ids like 40011,40031; not stored unless the game\n"
    "                        saves the roster for another reason\n"
    "  --tutorial-done       play as a player who has been through the first map's tutorial\n"
    "F12 saves a screenshot to $XDG_PICTURES_DIR or ~/Pictures/Quillmere.\n"
    "QUILLMERE_DATA_DIR chooses the data directory, QUILLMERE_ASSETS the assets root.\n";

struct Flags {
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string scene;
    std::string lang;
    int world = -1, map = -1;  // -1: as the progress record has them
    std::string screenshot;
    int frames = 0;
    bool bench = false;
    bool fixedStep = false;
    int ticksPerFrame = 1;
    int msaa = -1;  // -1: QUILLMERE_MSAA or the renderer's default
    std::string script;
    std::string record;
    std::vector<int> heroes;  // empty: the player's own choice
    bool tutorialDone = false;
};

// "40011,40031": level-1 defender ids, at most five, no repeats.
bool parseHeroes(const char* text, std::vector<int>& out) {
    out.clear();
    std::string item;
    std::string all = std::string(text) + ",";
    for (char c : all) {
        if (c != ',') {
            item += c;
            continue;
        }
        char* end = nullptr;
        const long id = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || id < 40011 || id > 40999 || id % 10 != 1) return false;
        if (std::find(out.begin(), out.end(), static_cast<int>(id)) != out.end()) return false;
        out.push_back(static_cast<int>(id));
        item.clear();
    }
    return !out.empty() && out.size() <= static_cast<size_t>(HeroManage::kMaxHeroUse);
}

bool parseSize(const char* text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0;
    if (std::sscanf(text, "%d%c%d", &a, &x, &b) != 3 || (x != 'x' && x != 'X') || a < 64 || b < 64 || a > 16384 ||
        b > 16384)
        return false;
    w = a;
    h = b;
    return true;
}

bool parseIndex(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 999) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns 0 to go on, or the exit code (help printed, bad flag).
int parseFlags(int argc, char** argv, Flags& f) {
    // The options that take a value: what each wants, and where it goes
    // (false when the value will not do).
    struct ValueOption {
        const char* name;
        const char* wants;
        std::function<bool(const char*)> take;
    };
    const ValueOption valued[] = {
        {"--size", "WxH, like 1280x720", [&](const char* v) { return parseSize(v, f.width, f.height); }},
        {"--scene", "a scene name", [&](const char* v) { return !(f.scene = v).empty(); }},
        {"--lang", "EN, VN or JP",
         [&](const char* v) {
             f.lang = v;
             return f.lang == "EN" || f.lang == "VN" || f.lang == "JP";
         }},
        {"--world", "a world number from 0", [&](const char* v) { return parseIndex(v, f.world); }},
        {"--map", "a map number from 0", [&](const char* v) { return parseIndex(v, f.map); }},
        {"--screenshot", "a file name", [&](const char* v) { return !(f.screenshot = v).empty(); }},
        {"--frames", "a positive number of frames", [&](const char* v) { return (f.frames = std::atoi(v)) > 0; }},
        {"--script", "a script file", [&](const char* v) { return !(f.script = v).empty(); }},
        {"--msaa", "0, 2 or 4",
         [&](const char* v) {
             const std::string n = v;
             f.msaa = n == "0" || n == "2" || n == "4" ? std::stoi(n) : -1;
             return f.msaa >= 0;
         }},
        {"--ticks-per-frame", "a number of ticks from 1 to 8",
         [&](const char* v) {
             char* end = nullptr;
             const long n = std::strtol(v, &end, 10);
             f.ticksPerFrame = static_cast<int>(n);
             return end != v && *end == '\0' && n >= 1 && n <= 8;
         }},
        {"--record", "a file to write the battle commands to", [&](const char* v) { return !(f.record = v).empty(); }},
        {"--heroes", "one to five level-1 defender ids, like 40011,40031",
         [&](const char* v) { return parseHeroes(v, f.heroes); }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("quillmere %s\n%s", qm::Application::version().c_str(), kUsage);
            return -1;
        }
        if (a == "--tutorial-done") {
            f.tutorialDone = true;
            continue;
        }
        if (a == "--fullscreen") {
            f.fullscreen = true;
            continue;
        }
        if (a == "--bench") {
            f.bench = true;
            continue;
        }
        if (a == "--fixed-step") {
            f.fixedStep = true;
            continue;
        }
        const ValueOption* o = nullptr;
        for (const ValueOption& v : valued)
            if (a == v.name) o = &v;
        if (!o) {
            std::fprintf(stderr, "quillmere: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quillmere: %s needs %s\n", o->name, o->wants);
            return 2;
        }
        if (!o->take(argv[++i])) {
            std::fprintf(stderr, "quillmere: %s wants %s (got %s)\n", o->name, o->wants, argv[i]);
            return 2;
        }
    }
    if (!f.screenshot.empty() && f.frames == 0) f.frames = 30;
    return 0;
}

void registerScenes() {
    // Every component kind the templates name, before any template loads.
    registerGameComponents();
    scenes::registerGameScenes();
    if (!qm::SceneManager::hasScene(scenes::kShowcase))
        qm::SceneManager::registerScene(scenes::kShowcase, scenes::buildShowcase);
    if (!qm::SceneManager::hasScene(scenes::kShowcaseCrowd))
        qm::SceneManager::registerScene(scenes::kShowcaseCrowd, scenes::buildShowcaseCrowd);
    scenes::registerSoldierLineup();
    scenes::registerPortrait();
}

#ifdef QM_WITH_BACKEND
// The script's frames count from the first scene's first frame.
qm::InputScript script;
// --record: the battle commands the player gives, written down as they come.
std::FILE* recordFile = nullptr;
std::unique_ptr<sim::BattleRecorder> recorder;

void openFirstScene(const Flags& f) {
    if (!f.scene.empty()) {
        qm::SceneManager::LoadScene(f.scene);
        return;
    }
    // The game's own scenes join the scene list as they are built; until
    // the start scene is there, the showcase opens.
    const char* first = qm::SceneManager::hasScene("Start") ? "Start" : scenes::kShowcase;
    qm::SceneManager::LoadScene(first);
}
#endif

} // namespace

int main(int argc, char** argv) {
    Flags flags;
    if (int rc = parseFlags(argc, argv, flags); rc != 0) return rc < 0 ? 0 : rc;

    qm::Log::info("Resources: assets from " + qm::Resources::root());
    bootstrap::loadGlobalState();
    if (!flags.lang.empty()) {
        // A developer's check of the fonts: this run only, nothing stored.
        GS::language = flags.lang;
        TxtTrans::SetLang(flags.lang);
    }
    registerScenes();
    // Checks of the battle and the loop that are not about the tutorial.
    if (flags.tutorialDone) GS::guideStep = GS::EndGuideStep;
    // A developer's way straight to a map: the same record the map board sets.
    if (flags.world >= 0) KvUserMap::Instance().currentWorldLevel = flags.world;
    if (flags.map >= 0) KvUserMap::Instance().currentMapLevel = flags.map;
    if (!flags.heroes.empty()) {
        // A developer's roster for this run: chosen and owned in memory only.
        for (int id : flags.heroes)
            if (!HeroData::Instance().getHeroById(id)) {
                std::fprintf(stderr, "quillmere: --heroes: %d is not a defender of csv/Hero\n", id);
                return 2;
            }
        HeroManage& roster = HeroManage::Instance();
        roster.heroList = flags.heroes;
        for (int id : flags.heroes)
            if (!roster.isBoughtHero(id)) roster.ownHero.push_back(id);
    }

#ifdef QM_WITH_BACKEND
    qm::backend::Options o;
    o.width = flags.width;
    o.height = flags.height;
    o.fullscreen = flags.fullscreen;
    o.screenshot = flags.screenshot;
    o.frames = flags.frames;
    o.bench = flags.bench;
    o.fixedStep = flags.fixedStep || !flags.screenshot.empty() || flags.bench;
    o.msaa = flags.msaa;
    o.ticksPerFrame = o.fixedStep ? flags.ticksPerFrame : 1;
    // A battle under way keeps the display's rate; everything else may rest.
    o.busy = [] { return GridController::instance != nullptr && qm::Time::timeScale() > 0; };
    if (!flags.script.empty() && !qm::InputScript::load(flags.script, script)) return 2;
    if (!flags.record.empty()) {
        recordFile = std::fopen(flags.record.c_str(), "w");
        if (!recordFile) {
            std::fprintf(stderr, "quillmere: --record: cannot write %s\n", flags.record.c_str());
            return 2;
        }
        // A line at a time, flushed, so a battle cut short is still written down.
        recorder = std::make_unique<sim::BattleRecorder>([](const nlohmann::json& line) {
            std::fprintf(recordFile, "%s\n", line.dump().c_str());
            std::fflush(recordFile);
        });
    }
    if (!flags.script.empty() || recorder) {
        // A scripted run says how each battle ended, for whoever replays it;
        // the battle itself takes the script's commands. A recorded run
        // writes down the commands the battle took.
        const bool scripted = !flags.script.empty();
        GridController::onBattleEvent = [scripted](std::string_view kind, const nlohmann::json& fields) {
            if (recorder) recorder->onEvent(kind, fields);
            if (!scripted || (kind != "win" && kind != "fail")) return;
            const GridController* g = GridController::instance;
            nlohmann::json line = {{"result", kind}, {"frame", qm::Time::frameCount()}};
            if (g) {
                line["stars"] = g->starsWon();
                line["lives"] = g->lives();
                line["wave"] = g->wave();
                line["waves"] = g->totalWave;
                line["coins"] = g->coinsWon();
            }
            std::printf("Battle over: %s\n", line.dump().c_str());
            std::fflush(stdout);
        };
    }
    o.start = [&flags] {
        openFirstScene(flags);
        if (!flags.script.empty()) script.attach();
        if (recorder) {
            recorder->start();
            recorder->attachProbe();
        }
    };
    return qm::backend::run(o);
#else
    std::printf("Quillmere %s: built without the window (QM_BACKEND=OFF); headless start-up only\n",
                qm::Application::version().c_str());
    for (const std::string& line : bootstrap::describeLoadedState()) std::printf("  %s\n", line.c_str());
    return 0;
#endif
}
