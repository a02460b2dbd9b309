// The map's models as the builder and the battle take them: every template
// under assets/Map reads cleanly, every tree and defender of the tables has
// its model, trees fit their footprint, shake when hit and wear the leaves
// of the world being played, and defenders carry what taps and the battle
// look for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/Map.h"
#include "map/MapItem.h"
#include "map/MapsCheck.h"
#include "map/SeasonLook.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace {

using namespace qm;
namespace fs = std::filesystem;

// Points the engine at the real assets folder for each test and puts the former root back
// afterwards. The tests loop over the rows of tables_, so a tree or defender is checked once it
// has a row.
class MapArt : public ::testing::Test {
protected:
    // The old root is saved before it is replaced, and the template cache is emptied after the
    // switch, so that no template read from another root answers for one of these.
    void SetUp() override {
        Engine::reset();
        saved_ = Resources::root();
        Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        Templates::clearCache();
        tables_ = maps::loadTables();
    }
    // Map::STATIC_MAP_WORLD is static and the leaves test ends with it at 5, so it goes back to 0
    // here, also when an ASSERT ends a test early.
    void TearDown() override {
        Engine::reset();
        Templates::clearCache();
        Resources::setRoot(saved_);
        Map::STATIC_MAP_WORLD = 0;
    }

    // For example, itemPath(20007) is Map/MapItem/0/20007.
    static std::string itemPath(int id) { return Map::getPathResource(LayerName::ITEM) + std::to_string(id); }
    static std::string heroPath(int id) { return Map::getPathResource(LayerName::HERO) + std::to_string(id); }
    // A failed instantiation is recorded here and null is returned, so callers skip to the next id
    // and the loop still covers the rest. The quaternion is the identity, with w first.
    static GameObject* place(const std::string& path) {
        GameObject* o = Instantiate(path, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0});
        EXPECT_NE(o, nullptr) << path;
        return o;
    }

    std::string saved_;
    maps::Tables tables_;
};

// Every template below assets/Map: the level files (Map/<world>/<map>.json)
// are Tiled documents, not templates.
std::vector<std::string> mapTemplates() {
    const fs::path root = fs::path(QM_DEFAULT_ASSETS_DIR);
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(root / "Map")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const fs::path rel = fs::relative(e.path(), root);
        // The second part of the path decides: Map/3/7.json gives "3", all digits, and is skipped,
        // while Map/MapItem/0/20007.json gives "MapItem" and is kept.
        const std::string top = (++rel.begin())->string();
        if (top.find_first_not_of("0123456789") == std::string::npos) continue;
        found.push_back((rel.parent_path() / rel.stem()).generic_string());
    }
    return found;
}

TEST_F(MapArt, EveryTemplateUnderMapReadsWithoutAWarning) {
    const std::vector<std::string> paths = mapTemplates();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        // A capture of its own for each path ties a logged line to the template that caused it.
        // Any captured line fails the test, whatever its level.
        LogCapture log;
        EXPECT_NE(Templates::load(path), nullptr) << path;
        for (const LogLine& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;
    }
}

TEST_F(MapArt, EveryTreeAndDefenderOfTheTablesHasItsModel) {
    // Empty tables would let both loops pass without checking anything.
    ASSERT_FALSE(tables_.items.empty());
    ASSERT_FALSE(tables_.heroes.empty());
    for (const Item& item : tables_.items) EXPECT_NE(Templates::load(itemPath(item.id)), nullptr) << item.id;
    for (const Hero& hero : tables_.heroes) EXPECT_NE(Templates::load(heroPath(hero.id)), nullptr) << hero.id;
}

TEST_F(MapArt, TreesFitTheirFootprintAndEveryShakeEndsBackAtRest) {
    for (const Item& item : tables_.items) {
        // 2000x one cell, 2001x two side by side, 2002x two one above the other, 2003x a 2 x 2 block.
        const int kind = item.id / 10 % 10;
        // The tens digit of the id gives the footprint: 20021 / 10 is 2002, and % 10 leaves 2, so
        // w is one cell and d is two.
        const float w = Map::CELL_WIDTH * (kind == 1 || kind == 3 ? 2 : 1);
        const float d = Map::CELL_HEIGHT * (kind == 2 || kind == 3 ? 2 : 1);
        GameObject* tree = place(itemPath(item.id));
        if (!tree) continue;
        EXPECT_EQ(tree->tag, "item") << item.id;
        auto* volume = tree->GetComponent<BoxCollider>();
        ASSERT_NE(volume, nullptr) << item.id;
        // Taps on any of its cells find it, and none of the neighbours'.
        EXPECT_LE(volume->size.x, w) << item.id;
        EXPECT_LE(volume->size.z, d) << item.id;
        // The volume may fall short of the footprint by at most a quarter cell: a one-cell tree is
        // between 10 and 13.3333 wide.
        EXPECT_GE(volume->size.x, w - Map::CELL_WIDTH * 0.25f) << item.id;
        EXPECT_GE(volume->size.z, d - Map::CELL_HEIGHT * 0.25f) << item.id;

        auto* anim = tree->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr) << item.id;
        Transform* model = tree->transform()->Find("Model");
        ASSERT_NE(model, nullptr) << item.id;
        const Quaternion rest = model->localRotation();
        float longest = 0;
        // longest starts at 0 and takes each duration in turn, so the four states must have
        // strictly growing, non-zero lengths.
        for (const char* hit : {"1", "2", "3", "4"}) {
            const AnimationState* s = anim->findState(hit);
            ASSERT_NE(s, nullptr) << item.id << " state " << hit;
            EXPECT_FALSE(s->loop) << item.id << " state " << hit;
            EXPECT_GT(s->duration(), longest) << item.id << ": state " << hit << " should shake harder and longer";
            longest = s->duration();
            anim->Play(hit);
            // Three frames in, the model must have turned away from rest by more than 0.001
            // radians; this catches a state that exists but does not move Model.
            Engine::runFrames(3);
            EXPECT_GT(glm::angle(model->localRotation() * glm::inverse(rest)), 0.001f) << item.id << " " << hit;
            // The extra 0.1 s carries the animator past the end of the state, where it must be
            // back in its default state before the next hit plays.
            Engine::runFor(s->duration() + 0.1);
            EXPECT_EQ(anim->currentState(), anim->defaultState) << item.id << " after " << hit;
        }
        Destroy(tree);
        Engine::runFrames(1);
    }
}

TEST_F(MapArt, TreesWearTheLeavesOfTheWorldBeingPlayed) {
    struct Case {
        int world;
        bool spring, autumn;
    } cases[] = {{0, true, false}, {1, false, true}, {5, false, true}};
    for (const Case& c : cases) {
        // The world is set before the trees are placed, and no frame runs before the check, so the
        // leaves must already be chosen when Instantiate returns.
        Map::STATIC_MAP_WORLD = c.world;
        for (const Item& item : tables_.items) {
            GameObject* tree = place(itemPath(item.id));
            if (!tree) continue;
            Transform* spring = tree->transform()->Find("Model/Spring");
            Transform* autumn = tree->transform()->Find("Model/Autumn");
            ASSERT_NE(spring, nullptr) << item.id;
            ASSERT_NE(autumn, nullptr) << item.id;
            EXPECT_EQ(spring->gameObject()->activeSelf(), c.spring) << item.id << " in world " << c.world;
            EXPECT_EQ(autumn->gameObject()->activeSelf(), c.autumn) << item.id << " in world " << c.world;
            Destroy(tree);
        }
        Engine::runFrames(1);
    }
}

TEST_F(MapArt, DefendersCarryTheTouchVolumeAndStatesTheBattlePlays) {
    for (const Hero& hero : tables_.heroes) {
        GameObject* defender = place(heroPath(hero.id));
        if (!defender) continue;
        // The range sphere the battle puts on the root stays out of taps' way.
        EXPECT_EQ(defender->layer, 6) << hero.id;
        // Root and child split the work: the root is on layer 6, while Dummy3D, on another layer,
        // carries the "hero" tag, the collider and the animator.
        Transform* dummy = defender->transform()->Find("Dummy3D");
        ASSERT_NE(dummy, nullptr) << hero.id;
        EXPECT_EQ(dummy->gameObject()->tag, "hero") << hero.id;
        EXPECT_NE(dummy->gameObject()->layer, 6) << hero.id;
        EXPECT_NE(dummy->gameObject()->GetComponent<Collider>(), nullptr) << hero.id;
        auto* anim = dummy->gameObject()->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr) << hero.id;
        for (const char* s : {"idle", "attack", "skill"}) EXPECT_TRUE(anim->HasState(s)) << hero.id << " " << s;
        EXPECT_EQ(anim->defaultState, "idle") << hero.id;
        // The dragon keeper's fire comes out of its dragon's mouth.
        if (hero.resource == "hero_anni") {
            EXPECT_NE(dummy->Find("Body/Dragon/Head"), nullptr) << hero.id;
        }
        Destroy(defender);
    }
}

} // namespace
