/*
 * Checks the physics layer against a running engine: trigger contacts, shape overlap, ray casts
 * and sphere queries. A contact test builds objects with the small helpers or by hand, hangs a
 * listener component on them, steps the engine and then reads what the listener recorded. One kind
 * of listener writes to the fixture's journal, where the order of messages counts; the other keeps
 * a list of colliders, where membership counts. Contact tests need a step before they look, while
 * overlap and ray queries are asked without one. Table-driven tests either rebuild the scene for
 * each case or share one that the cases do not change.
 */
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class PhysicsTest : public EngineTest {
protected:
    // Ignored layer pairs are set through static calls and belong to no object of the test, so
    // they are put back here; a pair left ignored would silence contacts in a later test.
    void TearDown() override {
        Physics::resetLayerCollisions();
        EngineTest::TearDown();
    }
    // Listeners hold a raw pointer to this journal, so it must outlive them. As a member of the
    // fixture it lasts through TearDown.
    Journal j;
};

// Journals every contact message with the other collider's object name.
class Toucher : public Component {
public:
    Toucher(Journal* j, std::string id) : journal(j), id(std::move(id)) {}
    void OnTriggerEnter(Collider* other) override { journal->add(id + " enter " + other->name()); }
    // A stay comes with each further step of a contact, so stays are only counted; in the journal
    // they would bury the order of enters and exits.
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider* other) override { journal->add(id + " exit " + other->name()); }
    Journal* journal;
    std::string id;
    int stays = 0;
};

// A defender's target list as the game keeps it: raw pointers, dropped on exit.
class TargetList : public Component {
public:
    std::vector<Collider*> targets;
    // The pointer is added without looking for it first, so a repeated enter shows up as a list
    // that is too long.
    void OnTriggerEnter(Collider* other) override { targets.push_back(other); }
    void OnTriggerExit(Collider* other) override {
        // The collider is still whole while its exit is told.
        lastExit = other->name();
        // Removes every equal pointer, so one exit clears the collider even if it had been entered
        // twice.
        std::erase(targets, other);
    }
    std::string lastExit;
};

// The collider's fields are set after AddComponent has returned, and no step runs in between, so
// the first step sees the finished shape.
GameObject* sphereAt(const char* name, Vector3 at, float radius, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return go;
}

// The object's position is the capsule's foot: with the centre raised by 1, height 2 and radius
// 0.5, it spans y 0 to 2 and its core runs from 0.5 to 1.5. It stays solid, so it needs a trigger
// on the other side to be told of a contact.
GameObject* capsuleAt(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->radius = 0.5f;
    c->height = 2;
    c->center = {0, 1, 0};
    return go;
}

} // namespace

TEST_F(PhysicsTest, AWalkThroughARangeEntersAndExitsOnceOnBothSides) {
    GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
    auto* t = tower->AddComponent<Toucher>(&j, "tower");
    // Starts well outside the range: the distance of 6 is more than the 3 + 0.5 at which the
    // shapes could touch.
    GameObject* monster = capsuleAt("monster", {-6, 0, 0});
    auto* m = monster->AddComponent<Toucher>(&j, "monster");

    for (int i = 0; i <= 24; ++i) {  // from x = -6 to +6 in half steps
        monster->transform()->setPosition({-6 + 0.5f * static_cast<float>(i), 0, 0});
        Engine::step(Engine::kFixedStep);
    }
    // Each change is told to both sides, the tower's first. The enter comes at i = 6 (x = -3) and
    // the exit at i = 19 (x = 3.5), the first position past 3.46.
    EXPECT_THAT(j.events, ElementsAre("tower enter monster", "monster enter tower", "tower exit monster",
                                      "monster exit tower"));
    // The capsule's core starts 0.5 above the sphere's centre, so they touch
    // while x² + 0.5² <= (3 + 0.5)², |x| <= 3.46: the 13 positions from -3 to
    // 3, the first of them entering.
    EXPECT_EQ(t->stays, 12);
    EXPECT_EQ(m->stays, 12);
    // The walk ends at x = 6, out of range, so a finished contact must also have left the count.
    EXPECT_EQ(Physics::contactCount(), 0);
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerOnLayersThatCollideAreTold) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger;
        int aLayer, bLayer;
        // When set, layers 8 and 9 are told to ignore each other before the objects exist. The
        // case with both objects on layer 8 shows that this touches only the mixed pair.
        bool ignore89;
        bool touches;
    } cases[] = {
        {"trigger and solid", true, false, 0, 0, false, true},
        {"two triggers", true, true, 0, 0, false, true},
        {"two solids", false, false, 0, 0, false, false},
        {"ignored layers", true, false, 8, 9, true, false},
        {"ignored either way round", true, false, 9, 8, true, false},
        {"other layers still collide", true, false, 8, 8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects of the previous case would still overlap the new ones at the same place, and its
        // ignored pair would still hold, so both the scene and the layer matrix start afresh.
        Engine::reset();
        Physics::resetLayerCollisions();
        if (c.ignore89) Physics::IgnoreLayerCollision(8, 9);
        GameObject* a = sphereAt("a", {0, 0, 0}, 1, c.aTrigger);
        a->layer = c.aLayer;
        // Centres 1 apart with radii of 1 overlap in every case, so only the trigger flags and the
        // layers can decide the result.
        GameObject* b = sphereAt("b", {1, 0, 0}, 1, c.bTrigger);
        b->layer = c.bLayer;
        auto* list = a->AddComponent<TargetList>();
        // The second frame would add another entry if a lasting contact were told as a new enter.
        Engine::runFrames(2);
        EXPECT_EQ(list->targets.size(), c.touches ? 1u : 0u);
    }
    // The last case left 8 and 9 ignored, and nothing has reset the matrix since. Asking with the
    // numbers swapped shows that the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, AContactEndsWithAnExitWhenOneSideGoesAway) {
    struct Case {
        const char* name;
        std::function<void(GameObject* monster)> remove;
        // Whether the monster's own listener component still exists after the removal, as seen
        // through its handle.
        bool monsterLives;
        bool monsterHears;  // does the monster's own object hear its exit?
    } cases[] = {
        {"destroyed", [](GameObject* m) { Destroy(m); }, false, false},
        {"destroyed at once", [](GameObject* m) { DestroyImmediate(m); }, false, false},
        {"deactivated", [](GameObject* m) { m->SetActive(false); }, true, false},
        {"parent deactivated", [](GameObject* m) { m->transform()->parent()->gameObject()->SetActive(false); }, true, false},
        {"collider switched off", [](GameObject* m) { m->GetComponent<Collider>()->SetEnabled(false); }, true, true},
        {"collider removed", [](GameObject* m) { Destroy(m->GetComponent<Collider>()); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
        auto* list = tower->AddComponent<TargetList>();
        // The monster gets a parent so that one case can switch it off from above without touching
        // the monster itself.
        GameObject* wave = GameObject::Create("wave");
        GameObject* monster = capsuleAt("monster", {1, 0, 0});
        monster->transform()->SetParent(wave->transform());
        // Held by handle because two of the cases destroy the component; a raw pointer could not
        // be asked afterwards whether it still exists.
        Handle<TargetList> own = monster->AddComponent<TargetList>();
        Engine::runFrames(1);
        ASSERT_EQ(list->targets.size(), 1u);

        c.remove(monster);
        // One frame gives a removal that is not carried out at once the time to take effect and
        // the exit the time to be told.
        Engine::runFrames(1);
        EXPECT_THAT(list->targets, IsEmpty());
        EXPECT_EQ(list->lastExit, "monster");
        EXPECT_EQ(Physics::contactCount(), 0);
        ASSERT_EQ(static_cast<bool>(own), c.monsterLives);
        if (own) {
            // A listener that hears the exit empties its list. One that lives on without hearing
            // it, as on a deactivated monster, still holds the tower's collider, so empty has to
            // equal monsterHears.
            EXPECT_EQ(own->targets.empty(), c.monsterHears);
        }
        Engine::runFrames(2);  // and no second exit, nor a new enter
        EXPECT_THAT(list->targets, IsEmpty());
    }
}

TEST_F(PhysicsTest, CollidersComingBackEnterAgain) {
    GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
    tower->AddComponent<Toucher>(&j, "tower");
    GameObject* monster = capsuleAt("monster", {1, 0, 0});
    Engine::runFrames(1);
    // Nothing moves in this test: switching the monster off and on is all that ends the contact
    // and begins it again. The return has to be a fresh enter, not a stay of the old contact.
    monster->SetActive(false);
    Engine::runFrames(1);
    monster->SetActive(true);
    Engine::runFrames(1);
    EXPECT_THAT(j.events, ElementsAre("tower enter monster", "tower exit monster", "tower enter monster"));
}

// The model's capsule, from y 0 to 2, lies wholly inside the hero's trigger of radius 5, so only
// the parent link set before the first step keeps the journal empty.
TEST_F(PhysicsTest, AnObjectNeverTouchesItsOwnParentsOrChildren) {
    GameObject* hero = sphereAt("hero", {0, 0, 0}, 5, true);
    hero->AddComponent<Toucher>(&j, "hero");
    GameObject* model = capsuleAt("Dummy3D", {0, 0, 0});
    model->transform()->SetParent(hero->transform());
    model->AddComponent<BoxCollider>();  // a second collider on the model itself
    Engine::runFrames(2);
    EXPECT_THAT(j.events, IsEmpty());
}

TEST_F(PhysicsTest, ShapesTouchByTheirWorldPoseAndScale) {
    struct Case {
        const char* name;
        // The shapes are kept as functions and not as objects, because each case resets the engine
        // first and objects made while the table is built would be gone by then.
        std::function<GameObject*()> a, b;
        bool touch;
    };
    auto sphere = [](Vector3 at, float r, Vector3 scale = Vector3(1)) {
        // Captures by copy: the inner function runs long after the outer one has returned, when
        // references to its parameters would dangle.
        return [=] {
            GameObject* go = sphereAt("s", at, r, true);
            go->transform()->setLocalScale(scale);
            return go;
        };
    };
    // The direction picks the core's axis: 0 is x, 1 is y and 2 is z. A turn by euler angles must
    // give the same result as the matching direction, which two of the cases compare.
    auto capsule = [](Vector3 at, int direction, Vector3 euler = Vector3(0)) {
        return [=] {
            GameObject* go = GameObject::Create("c");
            go->transform()->setPosition(at);
            go->transform()->setEulerAngles(euler);
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.5f;
            c->height = 4;  // core from -1.5 to 1.5 along its axis
            c->direction = direction;
            return go;
        };
    };
    auto box = [](Vector3 at, Vector3 size, Vector3 euler = Vector3(0)) {
        return [=] {
            GameObject* go = GameObject::Create("b");
            go->transform()->setPosition(at);
            go->transform()->setEulerAngles(euler);
            go->AddComponent<BoxCollider>()->size = size;
            return go;
        };
    };
    // Most distances sit just on one side of the limit. The scaled sphere reaches 1.2 + 1 = 2.2,
    // past 2.1, so the largest scale axis counts. A box turned by 45 degrees reaches 1.414 along
    // x, so it meets a sphere of radius 1 at 2.3. The corner at (1, 1) is 1.13 from the centre at
    // (1.8, 1.8), more than 1. In the diagonal case the world-axis extents overlap (2.83 against
    // 2.2), but along the boxes' own axis the centres are 3.11 apart and only 2 is covered.
    const Case cases[] = {
        {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.1f, 0, 0}, 1), false},
        {"spheres just touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
        {"sphere grown by its scale", sphere({0, 0, 0}, 1, {1, 1.2f, 1}), sphere({2.1f, 0, 0}, 1), true},
        {"capsule end reaches a sphere", capsule({0, 0, 0}, 1), sphere({0, 2.9f, 0}, 1), true},
        {"sphere beyond the capsule end", capsule({0, 0, 0}, 1), sphere({0, 3.1f, 0}, 1), false},
        {"capsule lying along x", capsule({0, 0, 0}, 0), sphere({2.9f, 0, 0}, 1), true},
        {"capsule turned onto its side", capsule({0, 0, 0}, 1, {0, 0, 90}), sphere({2.9f, 0, 0}, 1), true},
        {"crossed capsules", capsule({0, 0, 0}, 0), capsule({1, 0, 0.9f}, 2), true},
        {"parallel capsules apart", capsule({0, 0, 0}, 1), capsule({1.1f, 0, 0}, 1), false},
        {"sphere by a box face", box({0, 0, 0}, {2, 2, 2}), sphere({1.9f, 0, 0}, 1), true},
        {"sphere off a box corner", box({0, 0, 0}, {2, 2, 2}), sphere({1.8f, 1.8f, 0}, 1), false},
        {"sphere by a turned box corner", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), sphere({2.3f, 0, 0}, 1), true},
        {"capsule through a box", box({0, 0, 0}, {1, 1, 1}), capsule({0, 0, 0}, 0), true},
        {"capsule beside a box", box({0, 0, 0}, {1, 1, 1}), capsule({0, 0, 1.1f}, 0), false},
        {"boxes apart", box({0, 0, 0}, {2, 2, 2}), box({2.1f, 0, 0}, {2, 2, 2}), false},
        {"turned box reaching over", box({0, 0, 0}, {2, 2, 2}), box({2.3f, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
        {"boxes apart on a diagonal", box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}), box({2.2f, 0, 2.2f}, {2, 2, 2}, {0, 45, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Collider* a = c.a()->GetComponent<Collider>();
        Collider* b = c.b()->GetComponent<Collider>();
        EXPECT_EQ(Physics::overlaps(*a, *b), c.touch);
        // The answer must not depend on the order of the arguments, which matters for mixed pairs
        // such as a box and a sphere.
        EXPECT_EQ(Physics::overlaps(*b, *a), c.touch);
    }
}

TEST_F(PhysicsTest, ARayHitsTheNearestColliderOnTheLayersAsked) {
    GameObject* near = sphereAt("near", {0, 0, 5}, 1, false);
    // The four colliders along the ray sit on layers 6, 2, 0 and 7, so a mask can pick out any one
    // of them.
    near->layer = 6;
    GameObject* box = GameObject::Create("box");
    box->transform()->setPosition({0, 0, 10});
    box->layer = 2;
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* far = capsuleAt("far", {0, -1, 20});  // core along y, centre at y 0
    GameObject* range = sphereAt("range", {0, 0, 30}, 2, true);
    range->layer = 7;
    const Ray ray({0, 0, 0}, {0, 0, 2});  // any length of direction

    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), near);
    // The sphere's front is at z = 5 - 1 = 4. The distance is in world units although the
    // direction has length 2; measured in direction lengths it would be 2.
    EXPECT_NEAR(hit->distance, 4, 1e-4);
    EXPECT_NEAR(glm::distance(hit->point, Vector3(0, 0, 4)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(hit->normal, Vector3(0, 0, -1)), 0, 1e-4);

    struct Case {
        const char* name;
        float maxDistance;
        // Bit n stands for layer n, so the complement of bit 6 drops the nearest sphere and lets
        // the box behind it come first.
        int mask;
        QueryTriggerInteraction triggers;
        GameObject* first;  // nullptr: no hit
        // The front of each shape on the ray: 10 - 1 = 9 for the box, 20 - 0.5 = 19.5 for the
        // capsule, 30 - 2 = 28 for the range. A maximum distance equal to the hit distance still
        // hits.
        float distance;
    } cases[] = {
        {"every layer but 6", 1000, ~(1 << 6), QueryTriggerInteraction::Collide, box, 9},
        {"layer 0 only", 1000, 1 << 0, QueryTriggerInteraction::Collide, far, 19.5f},
        {"too short", 3.9f, Physics::AllLayers, QueryTriggerInteraction::Collide, nullptr, 0},
        {"just long enough", 4, Physics::AllLayers, QueryTriggerInteraction::Collide, near, 4},
        {"triggers count", 1000, 1 << 7, QueryTriggerInteraction::Collide, range, 28},
        {"triggers left out", 1000, 1 << 7, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"no layer", 1000, 0, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto h = Physics::Raycast(ray, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(h.has_value(), c.first != nullptr);
        // The assertion above has already matched a miss with an expected miss, so there is
        // nothing left to compare.
        if (!h) continue;
        EXPECT_EQ(h->gameObject(), c.first);
        EXPECT_NEAR(h->distance, c.distance, 1e-3);
    }

    // Hits are expected from nearest to farthest. Without further arguments the trigger at the end
    // is included; ignoring triggers drops it and leaves the others in order.
    std::vector<std::string> order;
    for (const RaycastHit& h : Physics::RaycastAll(ray)) order.push_back(h.gameObject()->name);
    EXPECT_THAT(order, ElementsAre("near", "box", "far", "range"));
    order.clear();
    for (const RaycastHit& h : Physics::RaycastAll(ray, 1000, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        order.push_back(h.gameObject()->name);
    EXPECT_THAT(order, ElementsAre("near", "box", "far"));
}

// The ray starts at y = 10, inside the sphere of radius 50, which must neither be hit nor hide
// what lies beyond. The box's top is at -5 + 0.5 = -4.5, which makes the distance 14.5 and the
// normal point up.
TEST_F(PhysicsTest, ARayStartingInsideAColliderDoesNotHitIt) {
    sphereAt("big range", {0, 0, 0}, 50, true);
    GameObject* cell = GameObject::Create("cell");
    cell->transform()->setPosition({0, -5, 0});
    cell->AddComponent<BoxCollider>()->size = {10, 1, 10};
    auto hit = Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), cell);
    EXPECT_NEAR(hit->distance, 14.5f, 1e-4);
    EXPECT_NEAR(glm::distance(hit->normal, Vector3(0, 1, 0)), 0, 1e-4);
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAreNotHitNorFound) {
    GameObject* a = sphereAt("a", {0, 0, 5}, 1, false);
    GameObject* b = sphereAt("b", {0, 0, 10}, 1, false);
    // No step runs in this test, so queries have to see a collider switched off or an object
    // deactivated straight away.
    a->GetComponent<Collider>()->SetEnabled(false);
    auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), b);
    b->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    // The query sphere reaches from z = -3 to 17 and would cover both objects, so only their being
    // switched off can leave the result empty.
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 7}, 10), IsEmpty());
    a->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 7}, 10), ElementsAre(a->GetComponent<Collider>()));
    // This sphere ends at z = 6.5 while the collider, now enabled, ends at 6, so here distance
    // alone rules it out.
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 7}, 0.5f), IsEmpty());
}

TEST_F(PhysicsTest, LayersOutsideTheMatrixAreRefused) {
    LogCapture log;
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(log.has(LogLevel::Error, "IgnoreLayerCollision: layer 32 is not between 0 and 31"));
    // A layer of 32 that wrapped round to 0 would have marked the pair 3 and 0, so that pair is
    // the one to look at.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 0));
}

TEST_F(PhysicsTest, TheStepInstallsItselfAgainAfterAReset) {
    Engine::reset();  // clears the physics hook
    // Nothing here installs the hook by hand; building and running an ordinary scene must be
    // enough, with the contact found in the very first frame.
    GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
    auto* list = tower->AddComponent<TargetList>();
    capsuleAt("monster", {1, 0, 0});
    Engine::runFrames(1);
    EXPECT_EQ(list->targets.size(), 1u);
}

TEST_F(PhysicsTest, AListenerAddedToATouchingObjectHearsItsStaysFromTheNextStep) {
    // The pair has been quiet for a while (nobody on either side listens),
    // and components keep coming and going on an unrelated object.
    GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
    GameObject* monster = capsuleAt("monster", {1, 0, 0});
    GameObject* bystander = GameObject::Create("bystander");
    // The bystander has no collider and so no contacts. Its new listeners only stir the
    // bookkeeping while the touching pair itself has nobody to tell.
    for (int i = 0; i < 5; ++i) {
        bystander->AddComponent<Toucher>(&j, "bystander");
        Engine::step();
    }
    auto* late = monster->AddComponent<Toucher>(&j, "monster");
    Engine::runFrames(3);
    // The contact is already old, so each of the three frames brings a stay and none is spent on
    // an enter.
    EXPECT_EQ(late->stays, 3);
    late->SetEnabled(false);
    Engine::runFrames(2);
    late->SetEnabled(true);
    Engine::runFrames(2);
    // 3 + 0 + 2: the two frames spent disabled bring nothing, and hearing resumes once the
    // listener is enabled again.
    EXPECT_EQ(late->stays, 5);
    EXPECT_THAT(j.events, IsEmpty());  // the contact began before the listener came
    (void)tower;
}

namespace {
// Effects' kinds of component: they never listen to stays.
class Spark : public Component {};
// A separate kind is needed because deafness is remembered for a kind and not for one object: this
// one must still be unasked when the test brings it in.
class Glow : public Component {};
} // namespace

TEST_F(PhysicsTest, AKindFoundDeafToStaysIsNotAskedAgainWhileListenersKeepHearing) {
    GameObject* tower = sphereAt("tower", {0, 0, 0}, 3, true);
    GameObject* monster = capsuleAt("monster", {1, 0, 0});
    monster->AddComponent<Spark>();
    auto* ear = tower->AddComponent<Toucher>(&j, "tower");
    Engine::runFrames(3);  // the spark has been asked once and found deaf
    // Of the three frames the first brings the enter and the other two bring stays.
    EXPECT_EQ(ear->stays, 2);
    // New sparks come and go (as effects do) without physics looking at anyone again...
    const std::uint64_t version = Component::hearingVersion();
    for (int i = 0; i < 4; ++i) {
        GameObject* fx = GameObject::Create("fx");
        fx->AddComponent<Spark>();
        GameObject* onMonster = GameObject::Create("fx on monster", monster->transform());
        // Every other spark is switched off, so neither adding a deaf component to the monster's
        // child nor disabling it may move the version.
        onMonster->AddComponent<Spark>()->SetEnabled(i % 2 == 0);
        Engine::step();
        Destroy(fx);
    }
    // A kind never asked yet, on an object without colliders (in no contact).
    GameObject::Create("glow")->AddComponent<Glow>();
    Engine::step();
    // An unchanged version means that none of the sparks, nor the glow, made physics look for
    // listeners again.
    EXPECT_EQ(Component::hearingVersion(), version);
    // 2 from before, 4 from the loop and 1 from the step after the glow.
    EXPECT_EQ(ear->stays, 7);
    // ...while a listener arriving on the monster still hears from the next step.
    auto* late = monster->AddComponent<Toucher>(&j, "monster");
    // The version has moved before any step runs, so the next step already knows that it must look
    // for listeners again.
    EXPECT_NE(Component::hearingVersion(), version);
    Engine::runFrames(2);
    EXPECT_EQ(late->stays, 2);
    EXPECT_EQ(ear->stays, 9);
}

TEST_F(PhysicsTest, ATurningRangeKeepsItsContactsAndAnOffCentreOneSwingsInAndOut) {
    // A defender turns to its target every frame; its range stays the same
    // sphere, but a range set off its centre swings with it.
    GameObject* centred = sphereAt("centred", {0, 0, 0}, 3, true);
    centred->AddComponent<Toucher>(&j, "centred");
    GameObject* swinging = sphereAt("swinging", {20, 0, 0}, 1, true);
    swinging->GetComponent<SphereCollider>()->center = {3, 0, 0};
    swinging->AddComponent<Toucher>(&j, "swinging");
    capsuleAt("monster", {1, 0, 0});
    capsuleAt("walker", {23, 0, 0});
    // The swinging sphere's centre circles (20, 0, 0) at radius 3 and starts at the walker. They
    // touch while the centres are at most 1.414 apart on the ground, which is up to about 27.3
    // degrees of turn. Frames 0 to 3 (27 degrees) touch, frame 4 (36) exits and frame 37 (333)
    // enters again; the loop ends at 351 degrees, still touching, so no second exit follows.
    for (int frame = 0; frame < 40; ++frame) {
        const Quaternion turn = angleAxis(static_cast<float>(frame) * 9.0f, axis::up);  // half a turn in 20 frames
        centred->transform()->setRotation(turn);
        swinging->transform()->setRotation(turn);
        Engine::step();
    }
    // Read for each listener apart, since the two ranges' messages share one journal. The centred
    // range touches through all 40 steps and must enter just once.
    EXPECT_EQ(j.of("centred"), (std::vector<std::string>{"centred enter monster"}));
    EXPECT_EQ(j.of("swinging"), (std::vector<std::string>{"swinging enter walker", "swinging exit walker",
                                                          "swinging enter walker"}));
}
