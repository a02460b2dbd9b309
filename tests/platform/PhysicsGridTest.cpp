// The contacts pass keeps still colliders out of the pair search and buckets
// the moving ones by cell; none of that may change what the game hears. These
// drive colliders that rest, wake up, move with their parents, grow, leave
// and come back, and check every message against the plain rule: a pair
// touches when their shapes overlap, one is a trigger, their layers meet and
// neither object is the other's family.
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PhysicsGridTest : public EngineTest {
protected:
    void TearDown() override {
        // The tests here switch layer pairs off, and that matrix is static; left changed, it would
        // silence contacts in later tests.
        Physics::resetLayerCollisions();
        EngineTest::TearDown();
    }
    // Contacts keep a raw pointer to it. It lives as long as the fixture, so exits sent during
    // TearDown can still be written.
    Journal j;
};

// Journals enters and exits, and keeps what its object touches now.
class Contacts : public Component {
public:
    // The journal may be null; then only the set and the two counters are kept. The parameter
    // hides the member of the same name, so it is the parameter that is moved from.
    Contacts(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
    void OnTriggerEnter(Collider* other) override {
        if (journal) journal->add(id + " enter " + other->name());
        // insert reports false when the collider is already in the set, which means a second enter
        // with no exit between.
        if (!touching.insert(other).second) ++doubleEnters;
    }
    void OnTriggerExit(Collider* other) override {
        // The name of the leaving collider is read here, so it must still be readable when the
        // exit arrives, even if its object was destroyed.
        if (journal) journal->add(id + " exit " + other->name());
        // Nothing erased means an exit for a contact that was never entered.
        if (touching.erase(other) == 0) ++strayExits;
    }
    Journal* journal;
    std::string id;
    std::set<Collider*> touching;
    int doubleEnters = 0, strayExits = 0;
};

class Stays : public Component {
public:
    int stays = 0;
    void OnTriggerStay(Collider*) override { ++stays; }
};

GameObject* sphere(const char* name, Vector3 at, float radius, bool trigger, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // Sets the world position even under a parent: a child made at x = 40 below a parent at x = 40
    // sits at local 0.
    go->transform()->setPosition(at);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return go;
}

// Long enough for every still collider to come to rest in the static grid.
void settle() { Engine::runFrames(10); }

} // namespace

TEST_F(PhysicsGridTest, AStillColliderThatStartsMovingIsSeen) {
    // Radii 3 and 1 touch when the centres are less than 4 apart: not at 10, yes at 3.5, no longer
    // at 20.
    GameObject* range = sphere("range", {0, 0, 0}, 3, true);
    range->AddComponent<Contacts>(&j, "range");
    GameObject* tree = sphere("tree", {10, 0, 0}, 1, false);
    settle();
    EXPECT_THAT(j.events, IsEmpty());

    tree->transform()->setPosition({3.5f, 0, 0});
    Engine::runFrames(1);
    // Lets the pair rest while touching, so the exit too has to come from a collider that was at
    // rest. The frames of rest must add no second enter.
    settle();
    tree->transform()->setPosition({20, 0, 0});
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("range enter tree", "range exit tree"));
}

TEST_F(PhysicsGridTest, AColliderMovedByItsParentIsSeen) {
    GameObject* range = sphere("range", {0, 0, 0}, 3, true);
    range->AddComponent<Contacts>(&j, "range");
    GameObject* monster = GameObject::Create("monster");
    monster->transform()->setPosition({40, 0, 0});
    sphere("Dummy3D", {40, 0, 0}, 1, false, monster->transform());
    GameObject* wave = GameObject::Create("wave");
    monster->transform()->SetParent(wave->transform());
    settle();

    // 40 - 38 = 2, well within reach. The collider's own local transform is untouched, so its rest
    // must be judged by its world place.
    wave->transform()->setPosition({-38, 0, 0});  // two levels up
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("range enter Dummy3D"));
    settle();
    monster->transform()->SetParent(nullptr, false);  // keeps its local place: back out at x = 40
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("range enter Dummy3D", "range exit Dummy3D"));
}

TEST_F(PhysicsGridTest, ExitsStillReachTheOtherSideWhenARestingColliderGoes) {
    struct Case {
        const char* name;
        // A plain function pointer; the lambdas below can convert to it because they capture
        // nothing.
        void (*remove)(GameObject*);
    } cases[] = {
        {"destroyed", [](GameObject* m) { Destroy(m); }},
        {"deactivated", [](GameObject* m) { m->SetActive(false); }},
        {"collider switched off", [](GameObject* m) { m->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        // The journal belongs to the fixture, so a reset engine does not empty it; events of the
        // former case would break the exact match.
        j.events.clear();
        GameObject* range = sphere("range", {0, 0, 0}, 3, true);
        range->AddComponent<Contacts>(&j, "range");
        GameObject* monster = sphere("monster", {1, 0, 0}, 1, false);
        settle();
        c.remove(monster);
        // The exit is due without the monster taking part any more, so it must come from the
        // remembered contact.
        Engine::runFrames(2);
        EXPECT_THAT(j.events, ElementsAre("range enter monster", "range exit monster"));
        // The pair must be forgotten as well as reported, or the dead contact would stay in the
        // books.
        EXPECT_EQ(Physics::contactCount(), 0);
    }
}

TEST_F(PhysicsGridTest, ARestingRangeThatGrowsReachesWhatItNowCovers) {
    GameObject* hero = sphere("hero", {0, 0, 0}, 3, true);
    hero->AddComponent<Contacts>(&j, "hero");
    sphere("monster", {5, 0, 0}, 1, false);
    settle();
    // The centres are 5 apart: 3 + 1 falls short, 4.5 + 1 reaches. Nothing moves and only a field
    // is written, so the contacts pass has to notice the new size itself.
    hero->GetComponent<SphereCollider>()->radius = 4.5f;  // an upgrade's longer range
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("hero enter monster"));
    hero->layer = 6;  // moved to a layer that no longer meets the monster's
    Physics::IgnoreLayerCollision(0, 6);
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("hero enter monster", "hero exit monster"));
    // No collider changes here. Pairs at rest must be looked at again when only the matrix
    // differs.
    Physics::IgnoreLayerCollision(0, 6, false);  // the matrix alone changes back
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("hero enter monster", "hero exit monster", "hero enter monster"));
}

TEST_F(PhysicsGridTest, RestingContactsKeepTheirStays) {
    GameObject* hero = sphere("hero", {0, 0, 0}, 3, true);
    auto* stays = hero->AddComponent<Stays>();
    sphere("tree", {1, 0, 0}, 1, false);
    Engine::runFrames(20);
    // The first of the 20 frames sends the enter, the other 19 a stay each, even after both
    // colliders have come to rest.
    EXPECT_EQ(stays->stays, 19);  // every frame after the enter
}

TEST_F(PhysicsGridTest, AGroundTooBigForTheGridStillTouches) {
    GameObject* ground = GameObject::Create("ground");
    auto* box = ground->AddComponent<BoxCollider>();
    // Half the height is 0.5, so a sphere of radius 1 touches below y = 1.5: at 0 but not at 10.
    // The sides reach 2500 from the centre, so (1200, -900) is well over the ground yet far from
    // its middle.
    box->size = {5000, 1, 5000};
    box->isTrigger = true;
    ground->AddComponent<Contacts>(&j, "ground");
    GameObject* monster = sphere("monster", {0, 10, 0}, 1, false);
    settle();
    monster->transform()->setPosition({1200, 0, -900});
    Engine::runFrames(1);
    settle();
    monster->transform()->setPosition({1200, 10, -900});
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("ground enter monster", "ground exit monster"));
}

// A crowd on the move: every step, what each object has heard must be what
// the plain rule says touches it.
TEST_F(PhysicsGridTest, ACrowdHearsExactlyWhatThePlainRuleSays) {
    // A constant seed makes a failing step come back with the same library. The draws are used in
    // order, so adding or removing one changes everything that follows.
    std::mt19937 rng(20240611);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto chance = [&](float p) { return uniform(0, 1) < p; };
    // Layers 0 and 6 no longer meet themselves but still meet each other, and layer 3 meets all
    // until step 120. That leaves both kinds of pair in the crowd.
    Physics::IgnoreLayerCollision(6, 6);
    Physics::IgnoreLayerCollision(0, 0);

    struct Item {
        GameObject* object;
        Collider* collider;
        Contacts* heard;
        bool mover;
    };
    std::vector<Item> items;
    std::vector<GameObject*> holders;
    for (int h = 0; h < 5; ++h) {
        holders.push_back(GameObject::Create("holder"));
        holders.back()->transform()->setPosition({uniform(-60, 60), 0, uniform(-40, 40)});
    }
    for (int i = 0; i < 70; ++i) {
        const bool child = chance(0.3f);
        GameObject* go = GameObject::Create("item" + std::to_string(i),
                                            child ? holders[static_cast<size_t>(i) % holders.size()]->transform() : nullptr);
        go->transform()->setPosition({uniform(-100, 100), uniform(-2, 2), uniform(-70, 70)});
        // About half land on layer 0, two fifths on 6 and a tenth on 3.
        go->layer = chance(0.5f) ? 0 : (chance(0.8f) ? 6 : 3);
        Collider* c = nullptr;
        switch (i % 3) {
        case 0: {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = uniform(1, 30);
            c = s;
            break;
        }
        case 1: {
            auto* k = go->AddComponent<CapsuleCollider>();
            k->radius = uniform(0.5f, 4);
            k->height = uniform(2, 12);
            k->direction = i % 2;
            c = k;
            break;
        }
        default: {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = {uniform(2, 20), uniform(1, 5), uniform(2, 20)};
            go->transform()->setEulerAngles({0, uniform(0, 90), 0});
            c = b;
            break;
        }
        }
        c->isTrigger = chance(0.6f);
        // No journal: with 70 objects over 240 steps only the current set and the counters are
        // wanted.
        items.push_back({go, c, go->AddComponent<Contacts>(nullptr, ""), chance(0.4f)});
    }

    // The plain rule, tried against each other item with no grid and no memory of earlier steps.
    // It must be given an element of items, since an item knows itself by address.
    auto expected = [&](const Item& me) {
        std::set<Collider*> want;
        // A switched-off collider must hold nothing, so it has to have heard its own exits too.
        if (!me.collider->isActiveAndEnabled()) return want;
        for (const Item& other : items) {
            if (&other == &me || !other.collider->isActiveAndEnabled()) continue;
            if (!me.collider->isTrigger && !other.collider->isTrigger) continue;
            if (Physics::GetIgnoreLayerCollision(me.object->layer, other.object->layer)) continue;
            // Asked both ways, as either may be the ancestor. Two children of one holder are not
            // family and may touch.
            if (me.object->transform()->IsChildOf(other.object->transform()) ||
                other.object->transform()->IsChildOf(me.object->transform()))
                continue;
            // Uses the engine's own shape test, so a mismatch points at the pair search or the
            // messages, not at the geometry.
            if (Physics::overlaps(*me.collider, *other.collider)) want.insert(other.collider);
        }
        return want;
    };

    for (int step = 0; step < 240; ++step) {
        for (Item& it : items) {
            if (it.mover && chance(0.8f))
                it.object->transform()->Translate({uniform(-3, 3), 0, uniform(-3, 3)}, Space::World);
            // Items swap between moving and resting during the run, so they keep entering and
            // leaving the static grid.
            if (!it.mover && chance(0.01f)) it.mover = true;  // a still one wakes up
            else if (it.mover && chance(0.01f)) it.mover = false;
            if (chance(0.005f)) it.collider->SetEnabled(!it.collider->enabled());
            // Layer 0 becomes 6 and any other layer becomes 0, so layer 3 slowly empties.
            if (chance(0.003f)) it.object->layer = it.object->layer == 0 ? 6 : 0;
            if (chance(0.003f)) {
                if (auto* s = dynamic_cast<SphereCollider*>(it.collider)) s->radius = uniform(1, 30);
            }
        }
        // Turning a holder swings its children to new places, though their own local transforms
        // stay as they were.
        if (chance(0.05f)) holders[rng() % holders.size()]->transform()->Rotate({0, uniform(-20, 20), 0});
        // Changes the matrix in mid-run, when many contacts exist; those between layers 0 and 3
        // must end in this step.
        if (step == 120) Physics::IgnoreLayerCollision(0, 3);
        Engine::step(Engine::kFixedStep);
        for (const Item& it : items) {
            SCOPED_TRACE(it.object->name + " at step " + std::to_string(step));
            // Checked after each step and stopped at the first mismatch, because one wrong contact
            // would fail the steps after it as well.
            ASSERT_EQ(it.heard->touching, expected(it));
        }
    }
    for (const Item& it : items) {
        // A set looks the same after a message sent twice, so repeated enters and exits without an
        // enter are counted apart.
        EXPECT_EQ(it.heard->doubleEnters, 0);
        EXPECT_EQ(it.heard->strayExits, 0);
    }
}
