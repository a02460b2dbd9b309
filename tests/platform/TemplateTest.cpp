/*
 * Checks how a JSON template turns into a tree of objects with their components, and how a live
 * object is copied. A template file is parsed once and cached, then Instantiate builds the
 * objects, fills in settings and wakes the components when the tree is complete; mistakes in the
 * data leave a line in the log instead of stopping the game. The fixture points the resource root
 * at the test data and registers TestBrain, whose Awake reports what it can see. Root, cache and
 * registry are shared by the process, so TearDown resets them.
 */
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

// A game-side component as templates attach it: settings from data, and an
// Awake that looks at the rest of its tree.
class TestBrain : public Component {
public:
    float speed = 1;
    std::string cry;
    // Static because the components are made while a template is being built, and the test has no
    // chance to hand each one a journal before Awake. Null means that nothing is noted.
    static inline std::vector<std::string>* journal = nullptr;

    void Awake() override {
        if (!journal) return;
        Transform* dummy = transform()->Find("Dummy3D");
        journal->push_back(name() + " awake: speed " + std::to_string(static_cast<int>(speed)) + ", shadow " +
                           (GetComponent<BlobShadow>() ? "yes" : "no") + ", capsule " +
                           (dummy && dummy->GetComponent<CapsuleCollider>() ? "yes" : "no"));
    }
};

// Not registered: Instantiate(original) can't copy it.
class Unlisted : public Component {};

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedRoot = Resources::root();
        Resources::setRoot(QM_FIXTURES_DIR);
        // An earlier test may have cached a template, so the cache is emptied before this root is
        // used.
        Templates::clearCache();
        // The function gets a component that already holds its defaults, and a value of the wrong
        // kind leaves the field as it was. It runs before Awake, which is how the journal can show
        // speed 3.
        ComponentRegistry::add<TestBrain>("TestBrain", [](TestBrain& b, const TemplateSettings& s) {
            s.read("speed", b.speed);
            s.read("cry", b.cry);
        });
        TestBrain::journal = &awakes;
    }
    void TearDown() override {
        // awakes dies with this fixture, so the static pointer must not outlive it: a later Awake
        // would write to a destroyed vector.
        TestBrain::journal = nullptr;
        ComponentRegistry::remove("TestBrain");
        Templates::clearCache();
        Resources::setRoot(savedRoot);
        EngineTest::TearDown();
    }

    std::string savedRoot;
    std::vector<std::string> awakes;
};

void expectNear(const Vector4& a, const Vector4& b) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << "component " << i;
}

} // namespace

TEST_F(TemplateTest, BuildsTheWholeTreeFromItsFile) {
    GameObject* go = Instantiate("templates/soldier");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "soldier(Clone)");
    EXPECT_EQ(go->tag, "enemy");
    EXPECT_EQ(go->layer, 8);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2));
    EXPECT_FLOAT_EQ(go->GetComponent<BlobShadow>()->radius, 0.6f);
    ASSERT_NE(go->GetComponent<TestBrain>(), nullptr);
    EXPECT_EQ(go->GetComponent<TestBrain>()->cry, "for the king");

    Transform* dummy = go->transform()->Find("Dummy3D");
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->localPosition(), Vector3(0, 1, 0));
    EXPECT_NEAR(dummy->localEulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(glm::distance(dummy->position(), Vector3(0, 2, 0)), 0, 1e-5);  // under the root's scale

    auto* capsule = dummy->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->isTrigger);
    EXPECT_EQ(capsule->center, Vector3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(capsule->radius, 0.4f);
    EXPECT_FLOAT_EQ(capsule->height, 1.8f);
    EXPECT_EQ(capsule->direction, 1);

    const auto& parts = dummy->GetComponent<MeshRenderer>()->parts;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].shape, MeshShape::Capsule);
    EXPECT_EQ(parts[0].scale, Vector3(1, 1.2f, 1));
    expectNear(parts[0].color, {1, 0, 0, 1});
    EXPECT_EQ(parts[1].shape, MeshShape::Cone);
    EXPECT_EQ(parts[1].position, Vector3(0, 1.4f, 0));
    expectNear(parts[1].color, {0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_FLOAT_EQ(parts[1].emissive, 0.25f);
    expectNear(parts[2].color, {1, 1, 1, 128 / 255.0f});

    auto* animator = dummy->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // No frame has run yet, so a state has to be current as soon as Instantiate returns.
    EXPECT_EQ(animator->currentState(), "idle");
    const AnimationState* attack = animator->findState("attack");
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->tracks.size(), 1u);
    // Keys are put in time order whatever order the file lists them in.
    EXPECT_FLOAT_EQ(attack->tracks[0].keys[0].time, 0);
    EXPECT_FLOAT_EQ(attack->tracks[0].keys[1].time, 0.2f);

    Transform* banner = dummy->Find("Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->gameObject()->activeSelf());
}

TEST_F(TemplateTest, ComponentsWakeOnlyOnceTheirWholeTreeIsBuilt) {
    LogCapture log;
    Instantiate("templates/soldier");
    // The root's brain saw its shadow and the child's collider in Awake; the
    // brain on the inactive banner did not wake at all.
    EXPECT_THAT(awakes, ElementsAre("soldier(Clone) awake: speed 3, shadow yes, capsule yes"));
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST_F(TemplateTest, PlacesTheCopyInTheWorldOrUnderItsParent) {
    GameObject* holder = GameObject::Create("Monsters");
    holder->transform()->setPosition({10, 0, 0});
    holder->transform()->setEulerAngles({0, 90, 0});

    GameObject* local = Instantiate("templates/soldier", holder->transform());
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    // Given only a parent, the copy is placed relative to it, so the holder's offset of 10 and its
    // turn do not show up here.
    EXPECT_EQ(local->transform()->localPosition(), Vector3(0));

    GameObject* placed = Instantiate("templates/soldier", Vector3(1, 2, 3), euler(0, 45, 0), holder->transform());
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    // A given position and rotation are world values even with a parent. The holder sits at x =
    // 10, turned by 90 degrees, so the copy needs a different local pose to end up at (1, 2, 3)
    // facing 45.
    EXPECT_NEAR(glm::distance(placed->transform()->position(), Vector3(1, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(placed->transform()->eulerAngles().y, 45, 1e-3);
}

TEST_F(TemplateTest, ParsesAFileOnceAndSharesIt) {
    auto first = Templates::load("templates/soldier");
    auto second = Templates::load("templates/soldier");
    ASSERT_NE(first, nullptr);
    // Compares pointers: the second load returns the very same template, not an equal one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Templates::cachedCount(), 1);
    // Copies don't share components with the template or with each other.
    GameObject* a = Instantiate(first);
    GameObject* b = Instantiate(first);
    a->GetComponent<TestBrain>()->speed = 9;
    EXPECT_EQ(b->GetComponent<TestBrain>()->speed, 3);
    // Built after a was changed, so this also shows that the change did not reach the template
    // behind them.
    EXPECT_EQ(Instantiate(first)->GetComponent<TestBrain>()->speed, 3);
}

TEST_F(TemplateTest, AMissingOrBrokenFileGivesNothingAndSaysWhy) {
    struct Case {
        const char* path;
        const char* line;
    } cases[] = {
        {"templates/nowhere", "Template 'templates/nowhere' not found"},
        {"templates/broken", "Template 'templates/broken' is not valid JSON: "},
        {"templates/huge_number", "Template 'templates/huge_number' is not valid JSON: "},
        {"../secret", "Template '../secret' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Instantiate(c.path), nullptr);
        // Only the start of the line is compared, as the JSON parser's own message follows the
        // colon.
        EXPECT_TRUE(log.hasPrefix(LogLevel::Error, c.line));
    }
    EXPECT_TRUE(Engine::objects().empty());
}

// Each row holds one mistake and expects a log line plus, where check is set, what became of the
// object. The name in quotes is the template's, and the path after it leads to the object with the
// mistake: t/Arm is the child Arm of t. A bad field keeps its default and a bad entry is left out,
// while the rest of the data is still applied.
TEST_F(TemplateTest, ABadPartIsLoggedAndLeftAtItsDefault) {
    struct Case {
        const char* name;
        const char* json;
        LogLevel level;
        const char* line;  // prefix
        std::function<void(GameObject*)> check;
    };
    const Case cases[] = {
        {"layer out of range", R"({"layer": 40})", LogLevel::Error,
         "Template 't': t: 'layer' should be between 0 and 31, got 40", [](GameObject* go) { EXPECT_EQ(go->layer, 0); }},
        {"radius not a number", R"({"colliders": [{"type": "sphere", "radius": "big", "isTrigger": true}]})",
         LogLevel::Error, "Template 't': t: colliders 0: 'radius' should be a number",
         [](GameObject* go) {
             // ASSERT_NE leaves only this lambda when it fails; the loop below still goes on to
             // the next row.
             ASSERT_NE(go->GetComponent<SphereCollider>(), nullptr);
             EXPECT_FLOAT_EQ(go->GetComponent<SphereCollider>()->radius, 0.5f);
             // Stands after the bad radius in the text and is still taken, so one bad field does
             // not cost the collider its others.
             EXPECT_TRUE(go->GetComponent<SphereCollider>()->isTrigger);
         }},
        {"unknown collider", R"({"colliders": [{"type": "cone"}]})", LogLevel::Error,
         "Template 't': t: colliders 0: unknown collider type 'cone'; left out",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<Collider>(), nullptr); }},
        {"unknown shape", R"({"mesh": [{"shape": "pyramid"}, {"shape": "box"}]})", LogLevel::Error,
         "Template 't': t: mesh part 0: unknown shape 'pyramid'; part left out",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<MeshRenderer>()->parts.size(), 1u); }},
        {"bad colour", R"({"mesh": [{"color": "#12345"}]})", LogLevel::Error,
         "Template 't': t: mesh part 0: 'color' should be a colour",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<MeshRenderer>()->parts[0].color, Vector4(1)); }},
        {"unknown component", R"({"components": [{"type": "MonsterModl"}]})", LogLevel::Error,
         "Template 't': t: components 0: unknown component type 'MonsterModl'; left out",
         [](GameObject* go) { EXPECT_EQ(go->components().size(), 1u); }},
        {"bad component setting", R"({"components": [{"type": "TestBrain", "settings": {"speed": "fast", "cry": "hey"}}]})",
         LogLevel::Error, "Template 't': t: components 0: TestBrain: 'speed' should be a number",
         [](GameObject* go) {
             EXPECT_EQ(go->GetComponent<TestBrain>()->speed, 1);
             EXPECT_EQ(go->GetComponent<TestBrain>()->cry, "hey");
         }},
        {"misspelt key", R"({"colour": "#ffffff"})", LogLevel::Warning, "Template 't': t: unknown key 'colour' ignored",
         nullptr},
        {"bad child field", R"({"children": [{"name": "Arm", "position": [1, 2]}]})", LogLevel::Error,
         "Template 't': t/Arm: 'position' should be [x, y, z]",
         [](GameObject* go) { EXPECT_EQ(go->transform()->Find("Arm")->localPosition(), Vector3(0)); }},
        {"missing default state", R"({"animator": {"default": "run", "states": {"idle": {"loop": true}}}})",
         LogLevel::Error, "Template 't': t: animator: default state 'run' is not one of its states", nullptr},
        {"bad key frame", R"({"animator": {"states": {"idle": {"tracks": [{"keys": [[0, 1, 2]]}]}}}})",
         LogLevel::Error, "Template 't': t: animator: state 'idle': track 0: a key should be [time, x, y, z]", nullptr},
        {"unknown choice", R"({"particles": {"space": "galaxy"}})", LogLevel::Error,
         "Template 't': t: particles: 'space' is \"galaxy\", not one of local, world",
         [](GameObject* go) { EXPECT_EQ(go->GetComponent<ParticleEmitter>()->space, SimulationSpace::Local); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto t = Template::parse(c.json, "t", "t");
        ASSERT_NE(t, nullptr);
        GameObject* go = Instantiate(*t);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(log.hasPrefix(c.level, c.line)) << (log.lines().empty() ? "no log line" : log.lines().front().text);
        if (c.check) c.check(go);
    }
}

TEST_F(TemplateTest, TextThatIsNotOneObjectMakesNoTemplate) {
    LogCapture log;
    // Valid JSON, yet the top level is an array, so this fails for a different reason than a
    // broken file.
    EXPECT_EQ(Template::parse("[1, 2]", "t"), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Error, "Template 't' should hold one object {...}"));
}

// A template edited into a runaway tree must neither run the loader out of
// stack nor take the game down: the objects stop at 64 deep, a text nested
// beyond what any tree needs is refused, each with a line.
TEST_F(TemplateTest, AnObjectTreeDeeperThanItsLimitIsCutWithALine) {
    LogCapture log;
    GameObject* go = Instantiate("templates/tall_tree");
    ASSERT_NE(go, nullptr);
    // Counts the root as 1 and follows first children down to an object with none.
    int depth = 1;
    for (Transform* t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 64);
    EXPECT_TRUE(log.has(LogLevel::Error, "Template 'templates/tall_tree': " + [] {
        // Builds L1/L2/.../L64, the path of the deepest object kept, which is the one whose
        // children were dropped.
        std::string path = "L1";
        for (int i = 2; i <= 64; ++i) path += "/L" + std::to_string(i);
        return path;
    }() + ": children nested deeper than 64 objects; left out"));
}

TEST_F(TemplateTest, ATemplateNestedTenThousandDeepIsRefusedWithALine) {
    LogCapture log;
    EXPECT_EQ(Instantiate("templates/nested_10000"), nullptr);
    // This limit counts nesting in the text and is separate from the 64 objects above: there the
    // tree is cut and still built, here nothing is.
    EXPECT_TRUE(log.has(LogLevel::Error, "Template 'templates/nested_10000' is nested deeper than 512 levels; not loaded"));
    EXPECT_TRUE(Engine::objects().empty());
}

TEST_F(TemplateTest, BracketsInsideTextDoNotCountAsNesting) {
    // Far beyond the 512 levels allowed, so the text would be refused if brackets inside strings
    // were counted. The child's name adds an escaped quote between braces, which must not be taken
    // for the end of the string.
    const std::string deepName(2000, '[');
    LogCapture log;
    auto t = Template::parse(R"({"name": ")" + deepName + R"(", "children": [{"name": "}}}\"{{{"}]})", "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), deepName);
    ASSERT_EQ(t->root().children.size(), 1u);
    EXPECT_EQ(t->root().children[0].name, "}}}\"{{{");
    EXPECT_TRUE(log.lines().empty());
}

// Hex channels go through the sRGB curve: 0x80 is 128 / 255 = 0.502, and ((0.502 + 0.055) /
// 1.055)^2.4 gives 0.216. Alpha skips the curve and stays 128 / 255. List values are taken as they
// stand, and a missing alpha becomes 1. The short form #fff and a hex value without its # are
// refused.
TEST(TemplateColors, ReadHexAsScreenColoursAndListsAsTheyAre) {
    struct Case {
        nlohmann::json value;
        bool ok;
        Vector4 expected;
    } cases[] = {
        {"#ff0000", true, {1, 0, 0, 1}},
        {"#808080", true, {0.21586f, 0.21586f, 0.21586f, 1}},  // mid grey on screen is darker in linear light
        {"#00FF0080", true, {0, 1, 0, 128 / 255.0f}},
        {nlohmann::json::array({0.5, 0.25, 1}), true, {0.5f, 0.25f, 1, 1}},
        {nlohmann::json::array({0.5, 0.25, 1, 0.1}), true, {0.5f, 0.25f, 1, 0.1f}},
        {"#fff", false, {}},
        {"ff0000", false, {}},
        {"#gg0000", false, {}},
        {"red", false, {}},
        {nlohmann::json::array({1, "a", 0}), false, {}},
        {3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // No expected colour has a -1 in it, so a parser that reports success without writing the
        // result is caught.
        Vector4 out(-1);
        ASSERT_EQ(TemplateSettings::parseColor(c.value, out), c.ok);
        if (c.ok) expectNear(out, c.expected);
    }
}

TEST_F(TemplateTest, CopiesAnObjectInTheWorldWithItsCurrentSettings) {
    GameObject* tower = GameObject::Create("tower");
    tower->transform()->setPosition({4, 0, 2});
    tower->AddComponent<MeshRenderer>()->parts.push_back(MeshPart{.name = "roof", .shape = MeshShape::Cone});
    tower->AddComponent<Unlisted>();
    GameObject* range = GameObject::Create("Range", tower->transform());
    range->layer = 6;
    range->transform()->setLocalPosition({0, 1, 0});
    range->AddComponent<SphereCollider>()->radius = 2;
    range->AddComponent<TestBrain>()->speed = 5;
    GameObject* idle = GameObject::Create("Idle", tower->transform());
    idle->SetActive(false);
    // Drops what the original's TestBrain may have noted, so that only the copy's lines are
    // compared below.
    awakes.clear();

    LogCapture log;
    GameObject* copy = Instantiate(tower);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "tower(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 2));
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->parts.at(0).name, "roof");
    EXPECT_EQ(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "Instantiate: the copy of 'tower' goes without its"));

    Transform* r = copy->transform()->Find("Range");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject()->layer, 6);
    EXPECT_EQ(r->localPosition(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(r->GetComponent<SphereCollider>()->radius, 2);
    ASSERT_NE(r->GetComponent<TestBrain>(), nullptr);
    EXPECT_FLOAT_EQ(r->GetComponent<TestBrain>()->speed, 5);
    // Speed 5 in this line means that the current settings are copied before Awake runs. Range has
    // neither a BlobShadow nor a Dummy3D child, hence the two noes.
    EXPECT_THAT(awakes, ElementsAre("Range awake: speed 5, shadow no, capsule no"));
    EXPECT_FALSE(copy->transform()->Find("Idle")->gameObject()->activeSelf());

    // The copy is its own: changing it leaves the original alone.
    r->GetComponent<SphereCollider>()->radius = 7;
    EXPECT_FLOAT_EQ(range->GetComponent<SphereCollider>()->radius, 2);
}

TEST_F(TemplateTest, AnEffectTemplateCleansUpAfterItself) {
    // A Handle rather than a plain pointer, because the effect destroys itself while the test runs
    // and the handle turns false when it does.
    Handle<GameObject> spark = Instantiate("templates/spark", Vector3(0, 5, 0), identityRotation());
    ASSERT_TRUE(spark);
    ParticleEmitter* e = spark->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->loop);
    EXPECT_EQ(e->shape, EmitterShape::Sphere);
    EXPECT_FLOAT_EQ(e->lifetimeMin, 0.2f);
    EXPECT_FLOAT_EQ(e->lifetimeMax, 0.3f);
    EXPECT_FLOAT_EQ(e->endSize, 0);
    EXPECT_EQ(e->endColor, e->startColor);  // no end colour given: it keeps the start one
    Engine::runFrames(1);
    EXPECT_EQ(e->particleCount(), 8);
    Engine::runFrames(20);
    // 21 frames are 0.35 s, past the longest lifetime of 0.3 s, so the particles have run out and
    // the object is gone with them. From here on e must not be used.
    EXPECT_FALSE(spark);
}
