#pragma once
// Building maps headless: small Tiled documents written the way the json1
// export writes them, and a play scene with the map's templates and tables
// (tests/fixtures/maps, copied to a scratch assets root so a test can add a
// level file or take a template away).
#include "UniqueName.h"
#include "battle/GridController.h"
#include "map/MapHandOver.h"
#include "core/GSTestSupport.h"
#include "data/HeroData.h"
#include "data/ItemData.h"
#include "data/MapLevelData.h"
#include "map/Map.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace maptest {

inline const std::string kFixtureRoot = QM_FIXTURES_DIR "/maps";

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture's complete level: two paths to the Mother Tree, trees of every
// footprint, a random tree, a tower and a defender hidden under a tree.
inline std::string goodLevelText() { return readFile(kFixtureRoot + "/Map/0/0.json"); }

using Cells = std::vector<std::pair<int, int>>;  // (column, row)

// A 15 x 10 map as Tiled's json1 export writes it: a road tile layer first,
// then object layers of point objects at cell centres.
class TiledMap {
public:
    TiledMap() {
        doc_ = {{"height", 10},         {"infinite", false},    {"layers", nlohmann::ordered_json::array()},
                {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"tileheight", 64},
                {"tilesets", nlohmann::ordered_json::array({{{"firstgid", 1}, {"name", "Road_Forrest"}}})},
                {"tilewidth", 64},      {"type", "map"},        {"version", 1.1},
                {"width", 15}};
        doc_["layers"].push_back({{"data", std::vector<int>(150, 0)}, {"height", 10}, {"name", "Road_Forrest"},
                                  {"opacity", 1}, {"type", "tilelayer"}, {"visible", true}, {"width", 15},
                                  {"x", 0}, {"y", 0}});
    }
    // A Tiled tile id on the road layer.
    TiledMap& road(int col, int row, int gid) {
        doc_["layers"][0]["data"][static_cast<size_t>(15 * row + col)] = gid;
        return *this;
    }
    TiledMap& roadRow(int row, int fromCol, int toCol, int gid = 2) {
        for (int c = fromCol; c <= toCol; ++c) road(c, row, gid);
        return *this;
    }
    // An object layer; `properties` as the keyed object json1 writes (none: no key).
    TiledMap& layer(const std::string& name, const Cells& cells,
                    std::optional<nlohmann::ordered_json> properties = std::nullopt) {
        nlohmann::ordered_json l = {{"draworder", "topdown"}, {"name", name},
                                    {"objects", nlohmann::ordered_json::array()}, {"opacity", 1},
                                    {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
        for (auto [c, r] : cells)
            l["objects"].push_back({{"height", 0}, {"name", ""}, {"point", true}, {"rotation", 0}, {"type", ""},
                                    {"visible", true}, {"width", 0}, {"x", 64 * c + 32}, {"y", 64 * r + 32}});
        if (properties) {
            l["properties"] = *properties;
            nlohmann::ordered_json types = nlohmann::ordered_json::object();
            for (auto& [key, value] : properties->items()) types[key] = "int";
            l["propertytypes"] = types;
        }
        doc_["layers"].push_back(std::move(l));
        return *this;
    }
    TiledMap& item(int id, int sizeW, int sizeH, const Cells& cells) {
        return layer("item", cells, nlohmann::ordered_json{{"id", id}, {"sizeH", sizeH}, {"sizeW", sizeW}});
    }
    nlohmann::ordered_json& json() { return doc_; }
    std::string text() const { return doc_.dump(1); }

private:
    nlohmann::ordered_json doc_;
};

// The play scene's pieces the map builder works with: the two play-scene
// tables, the builder, what it hands over and the battle's grid that takes it.
struct PlayScene {
    qm::GameObject* cells = nullptr;
    Map* map = nullptr;

    // What the builder handed over, once it has.
    std::shared_ptr<MapHandOver> handed = std::make_shared<MapHandOver>();
    int handOvers() const { return *count; }
    std::shared_ptr<int> count = std::make_shared<int>(0);

    // The battle's grid, which the builder's records were handed to.
    GridController* grid = nullptr;
    GridItemModel* at(int col, int row) const { return grid->cellAt(col, row); }
};

class MapSceneTest : public FreshPlayer {
protected:
    void SetUp() override {
        FreshPlayer::SetUp();
        qm::Engine::reset();
        namespace fs = std::filesystem;
        static int serial = 0;
        root_ = fs::temp_directory_path() /
                ("quillmere-maps-" + qmtest::uniqueSuffix() + "-" + std::to_string(++serial));
        fs::remove_all(root_);
        fs::copy(kFixtureRoot, root_, fs::copy_options::recursive);
        fs::remove(root_ / "Map/0/0.json");  // each test writes its own level
        savedRoot_ = qm::Resources::root();
        qm::Resources::setRoot(root_.string());
        qm::Templates::clearCache();
        HeroData::reset();
        qm::Random::seed(7);
    }
    void TearDown() override {
        qm::Engine::reset();
        qm::Templates::clearCache();
        HeroData::reset();
        qm::Resources::setRoot(savedRoot_);
        std::filesystem::remove_all(root_);
        FreshPlayer::TearDown();
    }

    const std::filesystem::path& root() const { return root_; }

    void writeLevel(const std::string& text, int world = 0, int map = 0) {
        const auto dir = root_ / "Map" / std::to_string(world);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (std::to_string(map) + ".json"), std::ios::binary) << text;
    }
    void removeAsset(const std::string& resourcePath) { std::filesystem::remove(root_ / (resourcePath + ".json")); }

    // The play scene's objects, the builder not yet started; `before`
    // runs on the builder between its creation and its first frame.
    PlayScene makeScene(int world = 0, int map = 0, bool withTables = true) {
        KvUserMap::Instance().currentWorldLevel = world;
        KvUserMap::Instance().currentMapLevel = map;
        PlayScene s;
        if (withTables) {
            qm::GameObject* tables = qm::GameObject::Create("Tables");
            tables->AddComponent<ItemData>();
            tables->AddComponent<MapLevelData>();
        }
        s.cells = qm::GameObject::Create("CELLS");
        s.map = qm::GameObject::Create("Map")->AddComponent<Map>();
        s.map->CELLS = s.cells->transform();
        s.grid = qm::GameObject::Create("GridController")->AddComponent<GridController>();
        s.map->onHandOver = [handed = s.handed, count = s.count, grid = qm::Handle<GridController>(s.grid)](
                                const MapHandOver& level) {
            *handed = level;
            ++*count;
            if (grid) grid->GenData(level);
        };
        return s;
    }
    // Lets the scene run until the map stands (the build waits one frame).
    static void settle(const PlayScene& s, int frames = 2) {
        for (int i = 0; i < frames && !s.map->isBuilt(); ++i) qm::Engine::step(qm::Engine::kFixedStep);
    }
    PlayScene build(const std::string& levelText) {
        writeLevel(levelText);
        PlayScene s = makeScene();
        settle(s);
        return s;
    }

private:
    std::filesystem::path root_;
    std::string savedRoot_;
};

} // namespace maptest
