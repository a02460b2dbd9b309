#pragma once
// Playing battles headless on a small level: the map fixture (two paths to
// the Mother Tree, trees of every footprint, a tower, a defender hidden under
// a tree) copied to a scratch assets root, with wave, level, soldier and
// skill tables each test may rewrite, soldier and defender templates whose
// models stand still (so a test decides when a soldier dies or arrives), and
// plain stand-ins for the effects. The battle world is the one the play
// scene and the simulator build; its events are recorded with their time.
#include "UniqueName.h"
#include "battle/BattleLayers.h"
#include "battle/BattleScreens.h"
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "battle/HeroModel.h"
#include "battle/MonsterModel.h"
#include "core/GSTestSupport.h"
#include "data/HeroData.h"
#include "data/MonsterData.h"
#include "data/MonsterWaveData.h"
#include "data/TeemoSkillData.h"
#include "map/Map.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "scenes/BattleWorld.h"
#include "storage/HeroManage.h"
#include "storage/KvUserMap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace battletest {

// A soldier that stands where it spawned: the test kills it or walks it in.
class StandInMonster : public MonsterModel {
public:
    void Start() override {}
    void Update() override {}
};

// A defender that holds its place and never fires.
class StandInHero : public HeroModel {
public:
    void Start() override {}
    void Update() override {}
    void OnTriggerEnter(qm::Collider*) override {}
    void OnTriggerExit(qm::Collider*) override {}
    void OnDestroy() override {}
};

struct Event {
    std::string kind;
    nlohmann::json fields;
    double time;
};

// Two waves on the fixture level 100101: three scouts on path 1 and two
// footmen on path 2, then two scouts and two footmen on path 1 only.
inline const char* kTwoWaves =
    "10010101,4,1,1,100101_3\n"
    "10010102,4,2,1,100102_2\n"
    "10010103,5,1,2,100101_2|100102_2\n";

inline const char* kSkills =
    "81001,Lightning,tip,skill_lightning,1,50000,0,0,0\n"
    "82001,Blue Buff,tip,skill_bluebuff,2,0,15,5,0\n"
    "83001,Poison,tip,skill_poison,3,15000,5,0,0\n"
    "84001,Storm,tip,skill_storm,4,0,5,0,0\n"
    "85001,Shield,tip,skill_shield,5,0,5,0,0\n";

class BattleTest : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        qm::Engine::reset();
        namespace fs = std::filesystem;
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("quillmere-battle-" + qmtest::uniqueSuffix() + "-" + std::to_string(++serial));
        fs::remove_all(root_);
        fs::copy(QM_FIXTURES_DIR "/maps", root_, fs::copy_options::recursive);
        savedRoot_ = qm::Resources::root();
        qm::Resources::setRoot(root_.string());

        static bool registered = false;
        if (!registered) {
            qm::ComponentRegistry::add<StandInMonster>("StandInMonster");
            qm::ComponentRegistry::add<StandInHero>("StandInHero");
            registered = true;
        }
        writeWaves(kTwoWaves);
        writeCsv("TeemoSkill", "id,skillName,skillTip,skillIcon,skillType,skillDamage,skillTime,buffEffect,skillCD\n",
                 kSkills);
        for (const char* action : {"scout", "footman"}) writeJson("monster/" + std::string(action), monsterTemplate());
        for (int id : {40011, 40012, 40013}) writeJson("Map/MapItem/Hero/" + std::to_string(id), heroTemplate());
        for (const char* effect : {"Effects/world_effect/startGameLight", "Effects/world_effect/startTable",
                                   "Effects/world_effect/genmonster", "Effects/world_effect/levelup",
                                   "Effects/world_effect/MoveBuffedItem", "Effects/world_effect/ui_icon_target",
                                   "Effects/effect_002/TimoEff_shield"})
            writeJson(effect, {{"name", std::filesystem::path(effect).filename().string()}});
        writeJson("Effects/world_effect/DieMushroom",
                  {{"name", "DieMushroom"}, {"text", {{"text", ""}}}, {"components", {{{"type", "dieMushroom"}}}}});
        // Trees fill and clear as in the game.
        for (const char* tree : {"20007", "20011", "20012", "20021", "20022", "20031"}) {
            const std::string resource = std::string("Map/MapItem/0/") + tree;
            std::ifstream in(root_ / (resource + ".json"));
            nlohmann::json t = nlohmann::json::parse(in);
            t["components"] = {{{"type", "ItemModel"}}};
            t["colliders"] = {{{"type", "capsule"}, {"center", {0, 2, 0}}, {"radius", 2}, {"height", 4}}};
            writeJson(resource, t);
        }
        // The game's own health bar, when it has one.
        for (const char* shipped : {"Health/HealthBar.json"}) {
            const auto from = std::filesystem::path(savedRoot_) / shipped;
            if (std::filesystem::exists(from)) {
                std::filesystem::create_directories((root_ / shipped).parent_path());
                std::filesystem::copy_file(from, root_ / shipped, std::filesystem::copy_options::overwrite_existing);
            }
        }
        resetTables();
        HeroManage::resetForTests();

        GridController::battleSeed = 7;
        events.clear();
        GridController::onBattleEvent = [this](std::string_view kind, const nlohmann::json& fields) {
            events.push_back({std::string(kind), fields, qm::Time::timeAsDouble()});
        };
    }
    void TearDown() override {
        GridController::onBattleEvent = nullptr;
        qm::Engine::reset();
        qm::Physics::resetLayerCollisions();
        resetTables();
        qm::Resources::setRoot(savedRoot_);
        std::filesystem::remove_all(root_);
        HeroManage::resetForTests();
        FreshPlayer::TearDown();
    }

    static void resetTables() {
        qm::Templates::clearCache();
        HeroData::reset();
        MonsterData::reset();
        MonsterWaveData::reset();
        TeemoSkillData::reset();
    }

    // ---- content ----
    static nlohmann::json monsterTemplate() {
        return {{"tag", "enemy"},
                {"components", {{{"type", "StandInMonster"}}}},
                {"children",
                 {{{"name", "Dummy3D"},
                   {"tag", "enemy"},
                   {"colliders",
                    {{{"type", "capsule"}, {"isTrigger", true}, {"center", {0, 2, 0}}, {"radius", 1}, {"height", 4}}}}}}}};
    }
    static nlohmann::json heroTemplate() {
        return {{"components", {{{"type", "StandInHero"}}}},
                {"colliders", {{{"type", "sphere"}, {"isTrigger", true}, {"radius", 20}}}},
                {"children", {{{"name", "Dummy3D"}, {"tag", "hero"}}}}};
    }
    void writeText(const std::string& resource, const std::string& text) {
        const auto path = root_ / resource;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeJson(const std::string& resource, const nlohmann::json& j) { writeText(resource + ".json", j.dump()); }
    void writeCsv(const std::string& table, const std::string& header, const std::string& rows) {
        writeText("csv/" + table + ".csv", header + "units\n" + rows);
    }
    // Rows of csv/MonsterWave after its two header lines.
    void writeWaves(const std::string& rows) {
        writeCsv("MonsterWave", "id,difficulty,pathnum,wavenum,monster\n", rows);
        MonsterWaveData::reset();
    }
    // A level row (world and map from 0) with its map file, the fixture's map.
    void addLevel(int world, int map, int lives = 10, int mushrooms = 220) {
        const int id = 100101 + 100 * map + 100000 * world;
        extraLevels_ += std::to_string(id) + ",Level,"+ std::to_string(map) + "," + std::to_string(world) +
                        ",1,Map/" + std::to_string(world) + "/" + std::to_string(map) + ",4,0,0,0," +
                        std::to_string(lives) + "," + std::to_string(mushrooms) + ",0,0,0,0,0,0\n";
        writeCsv("MapLevel",
                 "id,mapname,mapid,minmapid,type,tmx,difficult,nextLevelId,missionId,energyCost,teemoHp,"
                 "startMushuroom,goldNum,diamondPer,diamondNum,mapType,mapTime,mapGift\n",
                 extraLevels_);
        const auto from = root_ / "Map/0/0.json";
        const auto to = root_ / "Map" / std::to_string(world) / (std::to_string(map) + ".json");
        std::filesystem::create_directories(to.parent_path());
        if (from != to) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }
    // The stored ranking of a map (and the map open, at least).
    static void storeRanking(int world, int map, int ranking) {
        KvUserMapWord* w = KvUserMap::Instance().getUserMapWordById(world);
        ASSERT_NE(w, nullptr);
        w->lstMapLevel.at(static_cast<size_t>(map)).ranking = ranking;
        w->lstMapLevel.at(static_cast<size_t>(map)).saveLocalStorage();
    }

    // ---- playing ----
    // Builds the battle world for a world and map and lets the map hand over.
    GridController& start(int world = 0, int map = 0) {
        KvUserMap::Instance().currentWorldLevel = world;
        KvUserMap::Instance().currentMapLevel = map;
        world_ = scenes::buildBattleWorld();
        for (int i = 0; i < 5 && !(Map::ins && Map::ins->isBuilt()); ++i) frames(1);
        EXPECT_TRUE(Map::ins && Map::ins->isBuilt());
        EXPECT_NE(GridController::instance, nullptr);
        startTime_ = at("wave_announced", 0) ? at("wave_announced", 0)->time : qm::Time::timeAsDouble();
        return *GridController::instance;
    }
    static void frames(int n) { qm::Engine::runFrames(n); }
    // Game seconds, at the battle's speed.
    static void play(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Plays until the condition holds or the game-clock limit passes.
    template <class Condition>
    static bool playUntil(Condition done, double limit = 120) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) frames(1);
        return done();
    }

    // The n-th event of a kind (from 0), or none.
    const Event* at(std::string_view kind, size_t n) const {
        for (const Event& e : events)
            if (e.kind == kind && n-- == 0) return &e;
        return nullptr;
    }
    size_t count(std::string_view kind) const {
        size_t n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    // Seconds since the first wave was announced.
    double since(const Event* e) const { return e ? e->time - startTime_ : -1; }

    // Every soldier on the map leaves it, as a death would.
    static void killAll() {
        GridController& grid = *GridController::instance;
        const auto monsters = grid.monsterList;
        for (const auto& m : monsters)
            if (m) {
                grid.Remove1MonsterToMap(m.get());
                qm::Destroy(m->gameObject());
            }
    }
    // Selects a cell as a tap does.
    static void select(int col, int row) {
        GridController::instance->colSel = col;
        GridController::instance->rowSel = row;
    }

    std::vector<Event> events;
    scenes::BattleWorld world_;

private:
    std::filesystem::path root_;
    std::string savedRoot_;
    std::string extraLevels_ = "100101,Sprout Glade,0,0,1,Map/0/0,4,100201,0,0,10,220,0,0,0,0,0,0\n";
    double startTime_ = 0;
};

} // namespace battletest
