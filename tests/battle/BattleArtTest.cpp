// The battle's soldiers and the effects they wear, as the battle takes
// them: every soldier of the Monster table has a model the monster code can
// drive (tagged "enemy", a MonsterModel, a first child "Dummy3D" with the
// capsule taps pick and the health bar stands on, and a walk that loops),
// every status effect reads cleanly, the lingering ones loop until the
// soldier ends them, and the others end themselves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "map/MapsCheck.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Template.h"

namespace {

using namespace qm;
using json = nlohmann::json;

// About 13.33 units. The capsule checks scale with it: 0.85 of a cell is about 11.33 and half a
// cell about 6.67.
constexpr float kCell = 200.0f / 15.0f;

// The flag picks which rules an entry must meet. True means a state that does not loop, a last
// event "destroyReady", a destroyObj on the root and nothing left at the end of the run. False
// means a loop, no destroyObj and an effect still alive.
struct Effect {
    const char* path;
    bool endsItself;
};

// Both effect tests walk this table, so a new entry gets the template checks and the running
// checks at once. A wrong flag fails in both.
const Effect kEffects[] = {
    {"Effects/effect_002/nunu_buff_ice_half", false}, {"Effects/effect_002/nunu_buff_ice_full", false},
    {"Effects/effect_002/aixi_buff_slow", false},     {"Effects/effect_002/aixi_buff_slow_full", false},
    {"Effects/effect_002/buff_burning", false},       {"Effects/effect_002/TimoEff_shock", false},
    {"Effects/effect_002/TimoEff_poison", false},     {"Effects/effect_002/TimoEff_wind", false},
    {"Effects/effect_002/TimoEff_Atk", true},         {"Effects/effect_002/timo_wound", true},
    {"Effects/world_effect/monster_dead", true},
};

class BattleArt : public ::testing::Test {
protected:
    // The old root is kept before it is replaced, so TearDown can put it back. The template cache
    // is emptied after the switch, so a test cannot pick up a template loaded earlier from another
    // root, and the tables are loaded once the root is set.
    void SetUp() override {
        Engine::reset();
        saved_ = Resources::root();
        Resources::setRoot(QM_DEFAULT_ASSETS_DIR);
        Templates::clearCache();
        tables_ = maps::loadTables();
    }
    // The engine is reset before the templates are dropped, and the cache is emptied so nothing
    // loaded here reaches the next test.
    void TearDown() override {
        Engine::reset();
        Templates::clearCache();
        Resources::setRoot(saved_);
    }

    // A missing file becomes an empty object, so lookups with a default simply find nothing.
    // Exceptions are switched off for the parse, so malformed text gives a discarded value instead
    // of throwing here.
    static json file(const std::string& path) {
        const std::optional<std::string> text = Resources::loadText(path);
        if (!text) return json::object();
        return json::parse(*text, nullptr, false);
    }

    // The model child of a soldier on its own, without the MonsterModel that
    // would look for a battle to walk in.
    static GameObject* modelOf(const std::string& path) {
        // The first child is written back to text and parsed as a template of its own, so the
        // root's components never come into being. The result is null when there is no child or
        // the text does not parse.
        const json doc = file(path);
        if (!doc.contains("children") || doc["children"].empty()) return nullptr;
        auto model = Template::parse(doc["children"][0].dump(), path + " (model)");
        return model ? Instantiate(model, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0}) : nullptr;
    }

    std::string saved_;
    maps::Tables tables_;
};

// Finds the first component that is a T or derives from it, on this node alone and not its
// children. The pointer belongs to the node, so the template must be kept alive while it is used.
template <class T>
const T* prototype(const TemplateNode& node) {
    for (const auto& c : node.components)
        if (auto* t = dynamic_cast<const T*>(c.get())) return t;
    return nullptr;
}

// Names below `node` reachable by each "a/b" path.
bool reaches(const TemplateNode& node, const std::string& path) {
    // An empty path means the node itself, so a track without a target passes.
    if (path.empty()) return true;
    // For "a/b" the head is "a" and "b" is looked for below it; for "b" there is no slash and the
    // whole string is the head. When siblings share a name, one that lacks the rest of the path
    // does not end the search.
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const TemplateNode& child : node.children)
        if (child.name == head) return slash == std::string::npos || reaches(child, path.substr(slash + 1));
    return false;
}

// Every local pose below `t`, to see that something moved.
void poses(const Transform* t, std::vector<float>& out) {
    for (const Transform* c : t->children()) {
        const Vector3 p = c->localPosition(), s = c->localScale();
        const Quaternion q = c->localRotation();
        // Ten numbers for each node, parent before children, so two readings of an unchanged tree
        // line up index by index. The pose of the starting node is left out: moving the whole
        // object does not count.
        out.insert(out.end(), {p.x, p.y, p.z, s.x, s.y, s.z, q.w, q.x, q.y, q.z});
        poses(c, out);
    }
}

// Readings of different length count as movement, as when nodes have come or gone between them.
// Otherwise one number must differ by more than 0.001: 1.0 against 1.0005 is still, 1.0 against
// 1.002 has moved.
bool moved(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-3f) return true;
    return false;
}

void expectTracksReachTheirTargets(const TemplateNode& owner, const Animator& animator, const std::string& what) {
    for (const AnimationState& s : animator.states)
        for (const AnimationTrack& t : s.tracks)
            EXPECT_TRUE(reaches(owner, t.target)) << what << ": state '" << s.name << "' animates '" << t.target
                                                  << "', which is not there";
}

TEST_F(BattleArt, EverySoldierOfTheTableHasAModelTheMonsterCodeCanDrive) {
    ASSERT_FALSE(tables_.monsters.empty());
    // Monsters may share an action, and the set has each model checked once.
    std::set<std::string> actions;
    for (const Monster& m : tables_.monsters) actions.insert(m.action);
    for (const std::string& action : actions) {
        const std::string path = "monster/" + action;
        // The capture must be in place before the load, or warnings given while reading the
        // template would be missed.
        LogCapture log;
        auto t = Templates::load(path);
        ASSERT_NE(t, nullptr) << path;
        for (const LogLine& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;

        const TemplateNode& root = t->root();
        EXPECT_EQ(root.tag, "enemy") << path;
        EXPECT_NE(prototype<BlobShadow>(root), nullptr) << path << " casts no shadow";
        // The MonsterModel is looked for by its type name in the file itself, so this check needs
        // no class to cast to.
        const json doc = file(path);
        bool driven = false;
        for (const json& c : doc.value("components", json::array()))
            driven = driven || c.value("type", "") == "MonsterModel";
        EXPECT_TRUE(driven) << path << " carries no MonsterModel";

        ASSERT_FALSE(root.children.empty()) << path;
        const TemplateNode& dummy = root.children.front();
        EXPECT_EQ(dummy.name, "Dummy3D") << path;
        EXPECT_EQ(dummy.tag, "enemy") << path;
        EXPECT_EQ(dummy.layer, 0) << path << ": taps look for soldiers on the default layer";
        const auto* capsule = prototype<CapsuleCollider>(dummy);
        ASSERT_NE(capsule, nullptr) << path;
        // Standing on the ground round the body, and narrow enough that a tap
        // on the next cell does not pick this soldier.
        EXPECT_NEAR(capsule->center.y - capsule->height / 2, 0, 0.5f) << path;
        // With the foot within 0.5 of the ground, a capsule 12 high needs its centre between 5.5
        // and 6.5.
        EXPECT_GE(capsule->height, 0.85f * kCell) << path;
        EXPECT_LE(capsule->radius, kCell / 2) << path;
        const auto* anim = prototype<Animator>(dummy);
        ASSERT_NE(anim, nullptr) << path;
        // The walk is whatever state the animator starts in, not one found by a fixed name.
        const AnimationState* walk = anim->findState(anim->defaultState);
        ASSERT_NE(walk, nullptr) << path;
        EXPECT_TRUE(walk->loop) << path << ": the walk must loop";
        EXPECT_FALSE(walk->tracks.empty()) << path;
        // Paths are followed from the dummy, because it is the node that carries the animator.
        expectTracksReachTheirTargets(dummy, *anim, path);
    }
}

// The z of every eye of a model, down its tree (the nodes above the eyes
// are not turned about y).
void eyes(const json& n, float z, std::vector<float>& out) {
    // Only positions are added up; turns and scales are ignored. A node at z 1 holding an eye at z
    // 0.5 gives 1.5. The sum is passed by value, so one branch does not shift its siblings.
    if (n.contains("position")) z += n["position"][2].get<float>();
    for (const json& part : n.value("mesh", json::array()))
        if (part.value("name", "").rfind("eye", 0) == 0 || part.value("name", "").find("EyeL") != std::string::npos)
            out.push_back(z + part["position"][2].get<float>());
    for (const json& c : n.value("children", json::array())) eyes(c, z, out);
}

TEST_F(BattleArt, SoldiersLookTheWayTheyWalk) {
    // A monster's forward (+z) turns along its road, so its face is there.
    std::set<std::string> actions;
    for (const Monster& m : tables_.monsters) actions.insert(m.action);
    for (const std::string& action : actions) {
        std::vector<float> found;
        eyes(file("monster/" + action), 0, found);
        // Without this a model with no eyes, or a file that was not found, would pass because the
        // loop below had nothing to check.
        ASSERT_FALSE(found.empty()) << action;
        for (float z : found) EXPECT_GT(z, 0) << action << " looks backwards";
    }
}

TEST_F(BattleArt, BossesStandTallerThanTheirSoldiers) {
    // A template that does not load, has no child or has no capsule counts as height 0, which then
    // fails the comparisons instead of crashing.
    auto height = [](const std::string& action) {
        auto t = Templates::load("monster/" + action);
        if (!t || t->root().children.empty()) return 0.0f;
        const auto* c = prototype<CapsuleCollider>(t->root().children.front());
        return c ? c->height : 0.0f;
    };
    float tallest = 0;
    // Ids whose last two digits are 50 or more are left out: 149 counts, 150 does not.
    for (const Monster& m : tables_.monsters)
        if (m.id % 100 < 50) tallest = std::max(tallest, height(m.action));
    ASSERT_GT(tallest, 0);
    // If the tallest soldier were 10 high, the captain would have to be over 13 and the warlord
    // higher still.
    EXPECT_GT(height("captain"), tallest * 1.3f);
    EXPECT_GT(height("warlord"), height("captain"));
}

TEST_F(BattleArt, EverySoldierWalksOnTheSpotWithoutAWarning) {
    std::set<std::string> actions;
    for (const Monster& m : tables_.monsters) actions.insert(m.action);
    for (const std::string& action : actions) {
        LogCapture log;
        GameObject* model = modelOf("monster/" + action);
        ASSERT_NE(model, nullptr) << action;
        // The first reading waits two frames, so a change made only on starting up is not taken
        // for walking.
        Engine::runFrames(2);
        std::vector<float> before, after;
        poses(model->transform(), before);
        // The gap should not match the length of a walk: a cycle of exactly 0.2 seconds would be
        // back in the same pose and look still.
        Engine::runFor(0.2);
        poses(model->transform(), after);
        EXPECT_TRUE(moved(before, after)) << action << " stands still";
        // Frozen (the animator at speed 0, as the monster code sets it), the
        // march stops where it is.
        model->GetComponent<Animator>()->speed = 0;
        // The readings are appended, so the old ones must go first, or the earlier walking would
        // still show as a difference.
        before.clear();
        after.clear();
        poses(model->transform(), before);
        Engine::runFor(0.2);
        poses(model->transform(), after);
        EXPECT_FALSE(moved(before, after)) << action << " walks on while frozen";
        for (const LogLine& line : log.lines()) ADD_FAILURE() << action << ": " << line.text;
        Destroy(model);
        // A frame is run after the Destroy, so the soldier is dealt with before the next one is
        // made.
        Engine::runFrames(1);
    }
}

TEST_F(BattleArt, EveryStatusEffectReadsWithoutAWarning) {
    for (const Effect& e : kEffects) {
        LogCapture log;
        auto t = Templates::load(e.path);
        ASSERT_NE(t, nullptr) << e.path;
        for (const LogLine& line : log.lines()) ADD_FAILURE() << e.path << ": " << line.text;
        const auto* anim = prototype<Animator>(t->root());
        ASSERT_NE(anim, nullptr) << e.path;
        const AnimationState* play = anim->findState(anim->defaultState);
        ASSERT_NE(play, nullptr) << e.path;
        expectTracksReachTheirTargets(t->root(), *anim, e.path);

        // As with the MonsterModel, the component is found by its type name in the file, and only
        // on the root.
        bool ender = false;
        for (const json& c : file(e.path).value("components", json::array()))
            ender = ender || c.value("type", "") == "destroyObj";
        // The ending is a chain: the state plays through once, its last event is "destroyReady",
        // and the destroyObj answers it. A missing link would leave the effect standing.
        if (e.endsItself) {
            EXPECT_FALSE(play->loop) << e.path;
            ASSERT_FALSE(play->events.empty()) << e.path;
            EXPECT_EQ(play->events.back().name, "destroyReady") << e.path;
            EXPECT_TRUE(ender) << e.path << " has nothing to answer its destroyReady";
        } else {
            EXPECT_TRUE(play->loop) << e.path << ": the soldier ends it, so it must last until then";
            EXPECT_FALSE(ender) << e.path;
        }
    }
}

TEST_F(BattleArt, OneShotEffectsEndThemselvesAndLingeringOnesKeepMoving) {
    for (const Effect& e : kEffects) {
        LogCapture log;
        auto t = Templates::load(e.path);
        ASSERT_NE(t, nullptr) << e.path;
        GameObject* fx = Instantiate(t, Vector3{0, 0, 0}, Quaternion{1, 0, 0, 0});
        ASSERT_NE(fx, nullptr) << e.path;
        // The handle is taken while the effect surely exists. A one-shot may be destroyed during
        // the runs below, after which the plain pointer must not be used, so the handle is asked
        // first.
        Handle<GameObject> alive(fx);
        Engine::runFrames(2);
        std::vector<float> before, after;
        poses(fx->transform(), before);
        Engine::runFor(0.15);
        // An effect that is already gone leaves this reading empty, which differs in length from
        // the first and so counts as movement.
        if (alive) poses(fx->transform(), after);
        EXPECT_TRUE(moved(before, after)) << e.path << " does not move";
        Engine::runFor(3.0);
        if (e.endsItself)
            EXPECT_FALSE(alive) << e.path << " is still there after 3 seconds";
        else
            EXPECT_TRUE(alive) << e.path << " went by itself; the soldier ends it";
        for (const LogLine& line : log.lines()) ADD_FAILURE() << e.path << ": " << line.text;
        // Lingering effects are removed here, and so is a one-shot that failed to end, so neither
        // is left running beside the next effect.
        if (alive) Destroy(alive.get());
        Engine::runFrames(1);
    }
}

TEST_F(BattleArt, ThePoisonCloudIsNamedAsTheSoldierLooksForIt) {
    // A dying soldier hands its poison clouds to the ground by this name.
    auto t = Templates::load("Effects/effect_002/TimoEff_poison");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "TimoEff_poison");
}

} // namespace
