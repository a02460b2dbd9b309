#include "sim/BattleRunner.h"

#include "battle/BattleLayers.h"
#include "battle/GridController.h"
#include "battle/MonsterModel.h"
#include "core/Bootstrap.h"
#include "core/GS.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "scenes/BattleScript.h"
#include "scenes/BattleWorld.h"
#include "sim/Bots.h"
#include "storage/HeroManage.h"
#include "storage/KvCypher.h"
#include "storage/KvUserInfo.h"
#include "storage/KvUserMap.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace sim {
namespace {

namespace fs = std::filesystem;

// A directory of this battle's own, gone when the battle is.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "quillmere-sim-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Everything the process keeps between battles goes back to a fresh start:
// the world, the physics layers, the global state and the player records
// (they load again from the battle's own store).
void resetWorld() {
    qm::Engine::reset();
    qm::Physics::resetLayerCollisions();
    GS::resetForTests();
    KvUserMap::resetForTests();
    KvUserInfo::resetForTests();
    HeroManage::resetForTests();
    KvCypher::resetForTests();
    qm::Time::setTimeScale(1);
}

// The map the battle plays is open on the map board, as it is for a player
// who has come that far; a map the store has won already stays as it is.
void openMap(int world, int map) {
    KvUserMap& progress = KvUserMap::Instance();
    progress.currentWorldLevel = world;
    progress.currentMapLevel = map;
    KvUserMapWord* w = progress.getUserMapWordById(world);
    if (!w || map < 0 || static_cast<size_t>(map) >= w->lstMapLevel.size()) return;
    KvUserMapLevel& level = w->lstMapLevel[static_cast<size_t>(map)];
    if (level.ranking < KvUserMapLevel::Open) {
        level.ranking = KvUserMapLevel::Open;
        level.saveLocalStorage();
    }
}

void chooseRoster(const BattleOptions& o) {
    HeroManage& roster = HeroManage::Instance();
    if (!o.heroes.empty()) {
        for (int id : o.heroes) roster.addOwnHero(id);
        roster.heroList = o.heroes;
    }
    if (o.charges) for (size_t i = 0; i < o.charges->size(); ++i) roster.teemoSkillNum[i] = (*o.charges)[i];
    roster.Save();
}

// The battle commands as a script the engine plays at the start of their ticks.
qm::InputScript commandScript(const std::vector<nlohmann::json>& lines) {
    std::string text;
    for (const nlohmann::json& line : lines) text += line.dump() + "\n";
    return qm::InputScript::parse(text);
}

fs::path scratchJournal(const fs::path& store) { return fs::path(store.string() + "-wal"); }

// The map handed over a level with a row, paths and waves.
bool playable(const GridController* grid) {
    return grid && Map::ins && Map::ins->isBuilt() && grid->mapLevel && !grid->listPath.empty() &&
           grid->totalWave > 0;
}

} // namespace

nlohmann::json BattleSummary::toJson() const {
    nlohmann::json j = {{"result", result}, {"stars", stars},   {"lives", lives},
                        {"wave", wave},     {"waves", waves},   {"coins", coins},
                        {"gifts", gifts},   {"game_seconds", gameSeconds}, {"frames", frames},
                        {"wall_ms", wallMs}, {"seed", seed}, {"purse", purse}};
    if (!error.empty()) j["error"] = error;
    return j;
}

BattleSummary BattleSummary::fromJson(const nlohmann::json& j) {
    BattleSummary s;
    s.result = j.value("result", std::string("error"));
    s.stars = j.value("stars", 0);
    s.lives = j.value("lives", 0);
    s.wave = j.value("wave", 0);
    s.waves = j.value("waves", 0);
    s.coins = j.value("coins", -1);
    s.gifts = j.value("gifts", std::vector<int>{});
    s.gameSeconds = j.value("game_seconds", 0.0);
    s.frames = j.value("frames", 0LL);
    s.wallMs = j.value("wall_ms", 0.0);
    s.seed = j.value("seed", std::uint64_t{1});
    s.purse = j.value("purse", 0);
    s.startMushrooms = j.value("start_mushrooms", 0);
    s.error = j.value("error", std::string());
    return s;
}

std::vector<int> newPlayerHeroes() { return {40011}; }
std::array<int, 5> newPlayerCharges() { return {2, 1, 1, 1, 1}; }

struct BattleSession::State {
    BattleOptions o;
    EventSink onEvent;
    std::chrono::steady_clock::time_point wallStart;
    BattleSummary summary;
    std::unique_ptr<ScratchDir> scratch;
    qm::InputScript script;
    std::unique_ptr<Bot> bot;
    long long frame = 0;
    double started = 0;
    bool open = false;
    bool watchedBefore = true;
};

BattleSession::BattleSession(const BattleOptions& o, EventSink onEvent) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.o = o;
    s.onEvent = std::move(onEvent);
    s.wallStart = std::chrono::steady_clock::now();
    s.summary.seed = o.seed;

    qm::Log::setEcho(o.log);
    s.scratch = std::make_unique<ScratchDir>();
    if (s.scratch->path().empty()) {
        s.summary.result = "error";
        s.summary.error = "cannot make a temporary directory";
        return;
    }
    resetWorld();
    qm::Prefs::close();
    const fs::path store = s.scratch->path() / "prefs.db";
    if (!o.dataDir.empty()) {
        std::error_code ec;
        fs::copy_file(fs::path(o.dataDir) / "prefs.db", store, ec);
        // The store writes ahead into a journal beside it; what is there is part of it.
        const fs::path journal = fs::path(o.dataDir) / "prefs.db-wal";
        std::error_code none;
        if (!ec && fs::exists(journal, none)) fs::copy_file(journal, scratchJournal(store), ec);
        if (ec) {
            qm::Prefs::openInMemory();
            s.summary.result = "error";
            s.summary.error = "cannot read the store in " + o.dataDir + ": " + ec.message();
            return;
        }
    }
    qm::Prefs::open(store.string());
    s.open = true;
    // Nobody watches a simulated battle: effects only live out their time.
    s.watchedBefore = qm::Engine::watched();
    qm::Engine::setWatched(false);
    bootstrap::loadGlobalState();
    KvUserMap::Instance().currentWorldLevel = o.world;
    KvUserMap::Instance().currentMapLevel = o.map;
    // A given store is played as it is; a fresh one has come this far.
    if (o.dataDir.empty()) openMap(o.world, o.map);
    chooseRoster(o);

    // Everything random in the battle draws from the seed: the battle's own
    // generator, the map's random trees and the soldiers' effects.
    GridController::battleSeed = o.seed;
    qm::Random::seed(o.seed);
    monster_effects::seed(o.seed);
    GS::setTimeScale(o.speed == 2 ? GS::TimeStatusValue::PLAYX2 : GS::TimeStatusValue::PLAYX1);

    // Nobody listening, nobody hooked: the battle then builds no event at all.
    if (s.onEvent) {
        GridController::onBattleEvent = [state = s_.get()](std::string_view kind, const nlohmann::json& fields) {
            nlohmann::json e = {{"frame", state->frame}, {"t", qm::Time::timeAsDouble()}, {"event", kind}};
            for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
            GridController* grid = GridController::instance;
            if (kind == "monster_arrived" && grid) {
                // The soldier at the Mother Tree is the one that has ended its walk
                // and is still on the list (a killed one leaves it at once).
                for (const qm::Handle<MonsterModel>& m : grid->monsterList)
                    if (m && m->hasEnded()) {
                        e["id"] = m->id;
                        e["path"] = m->pathNum;
                        break;
                    }
            } else if (kind == "skill") {
                if (const auto slot = HeroManage::teemoSkillSlot(fields.value("id", 0)))
                    e["charges"] = HeroManage::Instance().teemoSkillNum[static_cast<size_t>(*slot)];
            } else if (kind == "tree_cleared" && grid) {
                const ItemData* items = ItemData::Instance;
                const Item* tree = items ? items->getItemById(fields.value("id", 0)) : nullptr;
                e["mushrooms"] = tree ? tree->mushroom : 0;
                e["purse"] = grid->purse();
            } else if (kind == "monster_killed" && grid) {
                e["purse"] = grid->purse();
            }
            state->onEvent(e);
        };
    }

    scenes::buildBattleWorld();
    s.script = commandScript(o.script);
    // The battle hands the script's commands to its panels' handlers itself.
    if (!o.script.empty()) s.script.attach();
    s.bot = makeBot(o.bot);
    if (s.bot && o.onBotCommand)
        s.bot->onCommand = [state = s_.get()](const nlohmann::json& command) {
            nlohmann::json line = {{"frame", state->frame}};
            for (auto it = command.begin(); it != command.end(); ++it) line[it.key()] = it.value();
            state->o.onBotCommand(line);
        };
    s.started = qm::Time::timeAsDouble();
}

BattleSession::~BattleSession() {
    if (s_ && s_->open) end();
}

long long BattleSession::frame() const { return s_->frame; }

bool BattleSession::step() {
    State& s = *s_;
    if (!s.open) return false;
    GridController* grid = GridController::instance;
    if (grid && grid->isFinishedGame) return false;
    if (qm::Time::timeAsDouble() - s.started >= s.o.maxMinutes * 60.0) return false;
    // A world whose map never hands over (no such level) is not a battle.
    if (s.frame > 10 && !playable(grid)) return false;
    if (grid && s.bot) s.bot->tick(*grid, s.frame);
    qm::Engine::step(qm::Engine::kFixedStep);
    ++s.frame;
    return true;
}

BattleSummary BattleSession::end() {
    State& s = *s_;
    BattleSummary& summary = s.summary;
    if (!s.open) return summary;
    s.open = false;
    GridController* grid = GridController::instance;
    if (playable(grid)) {
        summary.result = grid->isWon() ? "win" : grid->isFailed() ? "fail" : "timeout";
        summary.stars = grid->starsWon();
        summary.lives = grid->lives();
        summary.wave = grid->wave();
        summary.waves = grid->totalWave;
        summary.coins = grid->coinsWon();
        for (const GiftModel& g : grid->listGift) summary.gifts.push_back(g.id);
        summary.purse = grid->purse();
        summary.startMushrooms = grid->mapLevel ? grid->mapLevel->startMushuroom : 0;
    } else {
        summary.result = "error";
        summary.error = "no battle: level " + std::to_string(KvUserMap::Instance().IDMoi()) +
                        " has no map, no row in csv/MapLevel or no waves";
    }
    summary.gameSeconds = qm::Time::timeAsDouble();
    summary.frames = s.frame;

    s.script.detach();
    qm::InputScript::setCommandHook(nullptr);
    GridController::onBattleEvent = nullptr;
    s.bot.reset();
    resetWorld();
    qm::Engine::setWatched(s.watchedBefore);
    // Nothing after the battle may fall back to the player's own store.
    qm::Prefs::openInMemory();
    s.scratch.reset();
    summary.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.wallStart).count();
    return summary;
}

BattleSummary runBattle(const BattleOptions& o, const EventSink& onEvent) {
    BattleSession battle(o, onEvent);
    while (battle.step()) {
    }
    return battle.end();
}

} // namespace sim
