/*
 * Checks when destroyed objects and components really go away and what handles to them report.
 * Destroy only marks its target, which lives on through the updates and end-of-frame coroutines of
 * that frame and is removed afterwards, while DestroyImmediate removes it on the spot. Recorder,
 * Killer and Watcher write to one shared Journal, so the order of its entries shows the order of
 * events. Most tests therefore step the engine once after Destroy before they look at the result.
 */
#include "platform/Engine.h"
#include "platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;

namespace {

class DestroyTest : public EngineTest {
protected:
    Journal j;
};

// Destroys a target during its Update in frame 2 and notes what it can still see.
class Killer : public Component {
public:
    Killer(Journal* j, Handle<GameObject> target) : journal(j), target(target) {}
    void Update() override {
        // Acts in frame 2, after a first step has got the start-up events out of the way. The done
        // flag keeps it to a single Destroy.
        if (done || !target || Time::frameCount() != 2) return;
        done = true;
        Destroy(target);
        // Read right after Destroy, so the entry shows whether the handle still holds within the
        // same Update.
        journal->add(std::string("killed, target still ") + (target ? "there" : "gone"));
    }
    Journal* journal;
    Handle<GameObject> target;
    bool done = false;
};

// Created after the Killer, so its Update runs later in the same frame.
class Watcher : public Component {
public:
    Watcher(Journal* j, Handle<GameObject> target) : journal(j), target(target) {}
    void Update() override { journal->add(std::string("watcher sees ") + (target ? "target" : "none")); }
    void LateUpdate() override { journal->add(std::string("late sees ") + (target ? "target" : "none")); }
    Journal* journal;
    Handle<GameObject> target;
};

// Never finishes by itself; it adds one entry per frame for as long as its host keeps it running.
Routine IE_WatchAtEndOfFrame(Journal* j, Handle<GameObject> target) {
    for (;;) {
        co_await endOfFrame();
        j->add(std::string("end of frame sees ") + (target ? "target" : "none"));
    }
}

} // namespace

TEST_F(DestroyTest, HandleReadsAsNoneOnceItsObjectIsDestroyed) {
    GameObject* go = GameObject::Create("monster");
    GameObject* child = GameObject::Create("hp bar", go->transform());
    Handle<GameObject> h = go;
    // Handles to a component and to a child's transform are kept as well, since neither is
    // destroyed directly: both must empty because their owner goes.
    Handle<Component> hc = go->AddComponent<Host>();
    Handle<Transform> ht = child->transform();
    Handle<GameObject> never;
    EXPECT_FALSE(never);
    EXPECT_TRUE(never == nullptr);

    Destroy(go);
    ASSERT_TRUE(h);  // still there for the rest of the frame
    EXPECT_EQ(h->name, "monster");
    Engine::step(Engine::kFixedStep);

    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_TRUE(h == nullptr);
    EXPECT_FALSE(hc);  // its components
    EXPECT_FALSE(ht);  // and its children go with it
    EXPECT_TRUE(Engine::objects().empty());
}

TEST_F(DestroyTest, DestructionWaitsForTheEndOfTheFrame) {
    GameObject* target = GameObject::Create("target");
    target->AddComponent<Recorder>(&j, "t");
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Killer>(&j, target);
    // Added to the same object after the Killer, so in frame 2 it looks at the target once Destroy
    // has been called.
    other->AddComponent<Watcher>(&j, target);
    other->AddComponent<Host>()->StartCoroutine(IE_WatchAtEndOfFrame(&j, target));
    Engine::step(Engine::kFixedStep);
    // Drops the first frame's start-up entries, so the list below holds frame 2 alone.
    j.events.clear();

    Engine::step(Engine::kFixedStep);
    // The target still gets its LateUpdate, and OnDisable and OnDestroy come last, after the
    // end-of-frame coroutine has seen it.
    EXPECT_THAT(j.events, ElementsAre("t.Update", "killed, target still there", "watcher sees target",
                                      "t.LateUpdate", "late sees target", "end of frame sees target",
                                      "t.OnDisable", "t.OnDestroy"));
    j.events.clear();
    Engine::step(Engine::kFixedStep);
    EXPECT_THAT(j.events, ElementsAre("watcher sees none", "late sees none", "end of frame sees none"));
}

struct DelayCase {
    float timeScale;
    int framesAlive;  // frames stepped with the object still there
};

// GoogleTest calls this to name the case in its output, in place of raw bytes.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "x" << c.timeScale; }

class DelayedDestroyTest : public DestroyTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, DelayedDestroyCountsGameSeconds) {
    const DelayCase c = GetParam();
    Time::setTimeScale(c.timeScale);
    Handle<GameObject> h = GameObject::Create("effect");
    Destroy(h, 1.0f);
    // Stops one frame short of the deadline; the step after it crosses one game second.
    Engine::runFrames(c.framesAlive - 1);
    EXPECT_TRUE(h) << "gone too early";
    Engine::step(Engine::kFixedStep);
    if (c.timeScale == 0)
        EXPECT_TRUE(h) << "paused clock must keep it";
    else
        EXPECT_FALSE(h) << "still there after one game second";
}

// The delay runs in scaled time. At 60 steps a second, one game second takes 60 frames at normal
// speed and 30 at double speed; at scale 0 it never passes, so 600 frames change nothing.
INSTANTIATE_TEST_SUITE_P(TimeScales, DelayedDestroyTest,
                         ::testing::Values(DelayCase{1, 60}, DelayCase{2, 30}, DelayCase{0, 600}));

TEST_F(DestroyTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("tower");
    auto* r = go->AddComponent<Recorder>(&j, "r");
    Handle<Recorder> h = r;
    Destroy(r);
    Engine::step(Engine::kFixedStep);
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.count("r.OnDestroy"), 1);
    EXPECT_EQ(j.count("r.Update"), 1);  // it still ran in the frame it was destroyed
    // A further frame, to show that the object goes on without its component.
    Engine::step(Engine::kFixedStep);
    EXPECT_EQ(Engine::objects().size(), 1u);
}

// Both the delayed and the immediate call are refused with an error, and the object keeps its
// Transform, which it cannot do without.
TEST_F(DestroyTest, TransformCannotBeDestroyedOnItsOwn) {
    GameObject* go = GameObject::Create("go");
    LogCapture log;
    Destroy(go->transform());
    DestroyImmediate(go->transform());
    Engine::step(Engine::kFixedStep);
    EXPECT_TRUE(log.has(LogLevel::Error, "Can't destroy the Transform of 'go'; destroy its object instead"));
    EXPECT_EQ(go->transform(), go->GetComponent<Transform>());
}

TEST_F(DestroyTest, DestroyImmediateRemovesTheObjectAndDetachesItFromItsParent) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    Handle<GameObject> h = child;
    DestroyImmediate(child);
    EXPECT_FALSE(h);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    // No step has run yet: Awake and OnEnable came with AddComponent, the other two with
    // DestroyImmediate. There is no Update among them.
    EXPECT_THAT(j.events, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"));
    Engine::step(Engine::kFixedStep);  // nothing left dangling in the update list
}

TEST_F(DestroyTest, DestroyedParentTakesItsChildrenAndOnDestroyRunsOnce) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    parent->AddComponent<Recorder>(&j, "p");
    child->AddComponent<Recorder>(&j, "c");
    // Three requests overlap: the parent, a child that goes with it anyway, and a later timed one
    // for the same parent. The 200 frames run past its two seconds, so its expiry after the object
    // is gone is covered too.
    Destroy(parent);
    Destroy(child);
    Destroy(parent, 2.0f);
    Engine::runFrames(200);
    EXPECT_EQ(j.count("p.OnDestroy"), 1);
    EXPECT_EQ(j.count("c.OnDestroy"), 1);
    EXPECT_EQ(j.count("c.OnDisable"), 1);
    EXPECT_TRUE(Engine::objects().empty());
}

TEST_F(DestroyTest, ObjectsSpawnedByOnDestroyAreCleanedUpByReset) {
    class Exploder : public Component {
    public:
        // Creates an object while another is being destroyed, which the engine must cope with in
        // the middle of its removal pass.
        void OnDestroy() override { GameObject::Create("explosion"); }
    };
    GameObject::Create("bomb")->AddComponent<Exploder>();
    Handle<GameObject> effect;
    Destroy(GameObject::Find("bomb"));
    Engine::step(Engine::kFixedStep);
    effect = GameObject::Find("explosion");
    ASSERT_TRUE(effect);

    // A second bomb is alive when reset starts, so reset must end empty even if clearing the bomb
    // spawns another explosion.
    GameObject::Create("bomb")->AddComponent<Exploder>();
    Engine::reset();
    EXPECT_FALSE(effect);
    EXPECT_TRUE(Engine::objects().empty());
}

// Does not use the fixture, so it resets the engine itself at both ends.
TEST(Handle, ConvertsToBaseAndComparesByObject) {
    Engine::reset();
    GameObject* go = GameObject::Create("go");
    Host* host = go->AddComponent<Host>();
    Handle<Host> h = host;
    Handle<Component> base = h;
    EXPECT_TRUE(base == h);
    EXPECT_EQ(base.get(), host);
    // The Transform and the Host sit on one object, yet handles to them differ, because the
    // component itself is compared.
    EXPECT_FALSE(Handle<Component>(go->transform()) == h);
    // Resetting a handle empties that handle alone; the component lives on and h still finds it.
    base.reset();
    EXPECT_FALSE(base);
    EXPECT_TRUE(h);
    Engine::reset();
    EXPECT_FALSE(h);
}
