/*
 * Checks when lifecycle calls reach components and which objects the lookups can see. Recorders
 * write their calls as "id.Event" into the fixture's Journal; a test steps the engine by hand and
 * compares the list in order, so an extra or misplaced call fails just like a missing one. Calls
 * made at once (Awake, OnEnable, OnDisable) show up before any step, while Start, Update and
 * LateUpdate need one. Where setup calls would get in the way, the list is cleared before the part
 * under test.
 */
#include "platform/Engine.h"
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GameObjectTest : public EngineTest {
protected:
    // Recorders keep a plain pointer to this. As a member of the fixture it is still there when
    // TearDown resets the engine and the last components go; a local in the test body would not
    // be.
    Journal j;
};

// Adds a Recorder to a fresh object on its first Update.
class Spawner : public Component {
public:
    explicit Spawner(Journal* j) : journal(j) {}
    // Runs in the middle of the update loop, so the new component joins while the engine is going
    // through its list. The flag keeps later frames from adding more.
    void Update() override {
        if (spawned) return;
        spawned = true;
        GameObject::Create("late")->AddComponent<Recorder>(journal, "late");
    }
    Journal* journal;
    bool spawned = false;
};

// Neither type overrides a lifecycle call. The pair serves the lookups, where a search for the
// base must find the derived type, and fills the world with components that have nothing to
// update.
class Weapon : public Component {};
class Cannon : public Weapon {};

} // namespace

TEST_F(GameObjectTest, StartRunsOnceInTheNextStepBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("tower");
    go->AddComponent<Recorder>(&j, "a");
    // On an active object both calls happen inside AddComponent, with no step needed.
    EXPECT_THAT(j.events, ElementsAre("a.Awake", "a.OnEnable"));

    Engine::runFrames(3);
    EXPECT_THAT(j.events, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                      "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(GameObjectTest, ComponentAddedDuringUpdateStartsInTheFollowingFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>(&j);
    Engine::step(Engine::kFixedStep);
    // The step that created it gives it neither Start nor Update, nor even the LateUpdate that
    // comes later in the same step.
    EXPECT_THAT(j.events, ElementsAre("late.Awake", "late.OnEnable"));

    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                      "late.LateUpdate"));
}

TEST_F(GameObjectTest, SetActiveDisablesAndEnablesTheWholeSubtree) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    parent->AddComponent<Recorder>(&j, "p");
    child->AddComponent<Recorder>(&j, "c");
    // Gets Start out of the way for both, so that the later check for no c.Start proves that
    // enabling again does not repeat it.
    Engine::step(Engine::kFixedStep);
    j.events.clear();

    parent->SetActive(false);
    parent->SetActive(false);  // no change, no second OnDisable
    EXPECT_THAT(j.events, ElementsAre("p.OnDisable", "c.OnDisable"));
    // The child's own flag is untouched by the parent; activeInHierarchy also takes the parents
    // into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    j.events.clear();
    Engine::runFrames(2);
    EXPECT_THAT(j.events, IsEmpty());  // no Update while inactive

    // An inactive child stays disabled when its parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(j.events, ElementsAre("p.OnEnable"));
    child->SetActive(true);
    EXPECT_THAT(j.events, ElementsAre("p.OnEnable", "c.OnEnable"));
    // The child has been enabled again just before, so this one step accounts for its single
    // Update.
    Engine::step(Engine::kFixedStep);
    EXPECT_EQ(j.count("c.Start"), 0);  // it ran in the first frame; never again
    EXPECT_EQ(j.count("c.Update"), 1);
}

// Awake is held back too, not just OnEnable: adding the component and a full step leave the
// journal empty, and activation then makes both calls in order.
TEST_F(GameObjectTest, ComponentOnInactiveObjectAwakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("pooled");
    go->SetActive(false);
    go->AddComponent<Recorder>(&j, "a");
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, IsEmpty());

    go->SetActive(true);
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(GameObjectTest, DisabledComponentWaitsForStartAndUpdateUntilEnabled) {
    auto* r = GameObject::Create("x")->AddComponent<Recorder>(&j, "a");
    // Switched off before any step has run, so Awake is behind it but Start is still owed.
    r->SetEnabled(false);
    Engine::runFrames(2);
    EXPECT_THAT(j.events, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    EXPECT_FALSE(r->isActiveAndEnabled());

    r->SetEnabled(true);
    Engine::step(Engine::kFixedStep);
    // Three events from before, then OnEnable, Start, Update and LateUpdate make 7.
    EXPECT_THAT(j.of("a.").size(), 7u);
    EXPECT_EQ(j.events[3], "a.OnEnable");
    EXPECT_EQ(j.events[4], "a.Start");
    EXPECT_EQ(j.events[5], "a.Update");
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Recorder>(&j, "a");
    j.events.clear();

    // The change of parent alone makes the calls, without a step, because it changes whether the
    // object is active in the hierarchy.
    go->transform()->SetParent(hidden->transform());
    EXPECT_THAT(j.events, ElementsAre("a.OnDisable"));
    go->transform()->SetParent(nullptr);
    EXPECT_THAT(j.events, ElementsAre("a.OnDisable", "a.OnEnable"));
}

TEST_F(GameObjectTest, GetComponentFindsDerivedTypesAndSearchesChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    Cannon* cannon = leaf->AddComponent<Cannon>();
    Weapon* plain = leaf->AddComponent<Weapon>();

    EXPECT_EQ(leaf->GetComponent<Weapon>(), cannon);  // first match, derived counts
    EXPECT_THAT(leaf->GetComponents<Weapon>(), ElementsAre(cannon, plain));
    // The transform answers to GetComponent like the other components.
    EXPECT_EQ(leaf->GetComponent<Transform>(), leaf->transform());
    EXPECT_EQ(root->GetComponent<Weapon>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Cannon>(), cannon);
    // The search upwards begins at the component's own object, so it finds the leaf's transform,
    // not that of mid.
    EXPECT_EQ(cannon->GetComponentInParent<Transform>(), leaf->transform());

    // Hides the leaf through its parent. Searches from the root then pass over it unless they are
    // given true.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Cannon>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Cannon>(true), cannon);
    EXPECT_EQ(root->GetComponentsInChildren<Weapon>(true).size(), 2u);

    Host* host = root->GetOrAddComponent<Host>();
    EXPECT_EQ(root->GetOrAddComponent<Host>(), host);
    EXPECT_EQ(root->GetComponents<Host>().size(), 1u);
}

TEST_F(GameObjectTest, FindSkipsInactiveAndDoomedObjectsAndWalksPaths) {
    GameObject* ui = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", ui->transform());
    GameObject* button = GameObject::Create("Button", panel->transform());
    GameObject* twin = GameObject::Create("Button");
    twin->tag = "Player";

    // A path is followed name by name from a root, while a bare name matches at any depth.
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(GameObject::Find("Button"), button);  // creation order
    EXPECT_EQ(ui->transform()->Find("Panel/Button"), button->transform());
    EXPECT_EQ(ui->transform()->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), twin);

    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), nullptr);
    // With its panel hidden the first Button no longer counts, so the same name now leads to the
    // second.
    EXPECT_EQ(GameObject::Find("Button"), twin);
    // transform.Find still reaches inactive children (how panels are shown again).
    EXPECT_EQ(ui->transform()->Find("Panel"), panel->transform());

    // No step follows, so the lookups must pass over an object from the moment it is marked for
    // destruction.
    Destroy(twin);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(GameObjectTest, FindObjectOfTypeSeesOnlyEnabledComponentsOnActiveObjects) {
    auto* off = GameObject::Create("a")->AddComponent<Cannon>();
    off->SetEnabled(false);
    // The object is active and its component is not, which is enough to hide it.
    EXPECT_EQ(FindObjectOfType<Weapon>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Weapon>(true), off);
    auto* on = GameObject::Create("b")->AddComponent<Cannon>();
    EXPECT_EQ(FindObjectOfType<Weapon>(), on);
    EXPECT_EQ(FindObjectsOfType<Cannon>(true).size(), 2u);
}

TEST_F(GameObjectTest, SceneChangeKeepsDontDestroyOnLoadRoots) {
    GameObject* music = GameObject::Create("Music");
    GameObject* track = GameObject::Create("Track", music->transform());
    DontDestroyOnLoad(music);
    // A Handle turns false once its object is gone, so it can be tested after the step; a plain
    // pointer would be left dangling.
    Handle<GameObject> map = GameObject::Create("Map");
    Handle<GameObject> tile = GameObject::Create("Tile", map->transform());

    LogCapture log;
    DontDestroyOnLoad(track);  // only roots can be kept
    EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "DontDestroyOnLoad only keeps root objects"));

    Engine::destroyAllSceneObjects();
    EXPECT_TRUE(map);  // goes at the end of the frame
    Engine::step(Engine::kFixedStep);
    EXPECT_FALSE(map);
    EXPECT_FALSE(tile);
    EXPECT_EQ(GameObject::Find("Music/Track"), track);
    // Music and Track: a kept root brings its children with it.
    EXPECT_EQ(Engine::objects().size(), 2u);
}

TEST_F(GameObjectTest, ApplicationFocusReachesEnabledComponentsOnly) {
    GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
    // Disabled from the start, so "b" must not appear when the focus is lost.
    GameObject::Create("b")->AddComponent<Recorder>(&j, "b")->SetEnabled(false);
    j.events.clear();
    Engine::sendApplicationFocus(false);
    EXPECT_THAT(j.events, ElementsAre("a.Blur"));
}

TEST_F(GameObjectTest, FrameHooksRunInOrderAroundTheComponents) {
    GameObject::Create("a")->AddComponent<Recorder>(&j, "a");
    j.events.clear();
    Engine::setRenderHook([&] { j.add("render"); });
    Engine::setPhysicsHook([&] { j.add("physics"); });
    Engine::setInputHook([&] { j.add("input"); });
    Engine::step(Engine::kFixedStep);
    // Input comes first, so components see it in the same step, and rendering comes last, after
    // LateUpdate.
    EXPECT_THAT(j.events, ElementsAre("input", "physics", "a.Start", "a.Update", "a.LateUpdate", "render"));

    Engine::reset();  // hooks go with the world
    // Cleared after the reset, so whatever the Recorder journals on its way out does not count.
    // What the next step adds could then come only from a hook that survived.
    j.events.clear();
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, IsEmpty());
}

namespace {
// Takes its own object out of the world in the middle of the Update loop.
class SelfRemover : public Component {
public:
    explicit SelfRemover(Journal* j) : journal(j) {}
    // DestroyImmediate ends this component during its own Update. The journal entry has to come
    // first, since no member may be used afterwards.
    void Update() override {
        journal->add("remover.Update");
        DestroyImmediate(gameObject());
    }
    Journal* journal;
};
} // namespace

TEST_F(GameObjectTest, UpdatesKeepTheirOrderWhileQuietAndDestroyedComponentsLeaveTheLoop) {
    // Recorders with many components between them that only hold data, some
    // of which go; one removes itself mid-loop. Every frame the recorders
    // update in the order they were added, the ones after the removal too.
    std::vector<GameObject*> quiet;
    for (int r = 0; r < 4; ++r) {
        GameObject::Create("r" + std::to_string(r))->AddComponent<Recorder>(&j, "r" + std::to_string(r));
        for (int q = 0; q < 30; ++q) {
            quiet.push_back(GameObject::Create("quiet"));
            quiet.back()->AddComponent<Weapon>();
        }
        // Added after r1 and its 30 quiet objects, which puts the removal in the middle of the
        // loop with r2 and r3 still to come.
        if (r == 1) GameObject::Create("remover")->AddComponent<SelfRemover>(&j);
    }
    // Runs one frame and returns its Update entries in order, leaving out Start, LateUpdate and
    // the rest.
    auto updatesOfFrame = [&] {
        j.events.clear();
        Engine::step();
        std::vector<std::string> seen;
        for (const std::string& e : j.events)
            if (e.ends_with(".Update")) seen.push_back(e);
        return seen;
    };
    // The remover is gone by the time r2's turn comes. A loop that moved its entries up at that
    // moment could skip r2.
    EXPECT_THAT(updatesOfFrame(),
                ElementsAre("r0.Update", "r1.Update", "remover.Update", "r2.Update", "r3.Update"));
    // Every second one of the 120 quiet objects goes, which leaves gaps spread between all the
    // recorders.
    for (size_t i = 0; i < quiet.size(); i += 2) Destroy(quiet[i]);
    // The first pass still has the destroyed objects waiting for the end of the frame; the next
    // two run after they have gone.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_THAT(updatesOfFrame(), ElementsAre("r0.Update", "r1.Update", "r2.Update", "r3.Update"));
    }
    // One added now joins at the end, from its first frame on.
    GameObject::Create("r4")->AddComponent<Recorder>(&j, "r4");
    EXPECT_THAT(updatesOfFrame(), ElementsAre("r0.Update", "r1.Update", "r2.Update", "r3.Update", "r4.Update"));
    // 120 / 2 = 60 quiet objects and r0 to r4 make 65; the remover is no longer among them.
    EXPECT_EQ(Engine::objects().size(), quiet.size() / 2 + 5);
}
