/*
 * Checks how transforms in a parent-child tree turn local position, rotation and scale into a
 * world pose, and back. Tests build small trees with GameObject::Create, set values on one
 * transform and often read the result from another, so a wrong order of scale, turn and offset
 * shows up as a wrong vector. Later tests cover the cached world pose, its change stamp and
 * repeated LookAt calls. Vectors are compared through near and rotations through sameTurn, except
 * where a test asks for exact equality.
 */
#include "platform/Engine.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

class TransformTest : public EngineTest {};

::testing::AssertionResult near(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
    // A NaN in any component makes the length NaN and this comparison false, so the check fails
    // instead of slipping through.
    if (glm::length(got - want) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ") want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Same rotation (q and -q are the same turn).
::testing::AssertionResult sameTurn(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit lets through turns about half a degree apart.
    if (std::abs(glm::dot(a, b)) > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ";
}

} // namespace

TEST_F(TransformTest, YawTurnsTheAxesTheGameExpects) {
    Transform* t = GameObject::Create("x")->transform();
    t->setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t->forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t->right(), {0, 0, -1}));
    EXPECT_TRUE(near(t->up(), {0, 1, 0}));
    t->setEulerAngles({90, 0, 0});  // pitch down
    EXPECT_TRUE(near(t->forward(), {0, -1, 0}));
}

TEST_F(TransformTest, ChildComposesParentPositionRotationAndScale) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    parent->setLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->setLocalPosition({0, 1, 3});
    child->setLocalEulerAngles({0, 90, 0});
    child->setLocalScale({1, 3, 1});

    // Local +Z (forward of the parent) is world +X, doubled by the scale.
    EXPECT_TRUE(near(child->position(), {16, 2, 0}));
    EXPECT_TRUE(near(child->forward(), {0, 0, -1}));  // two quarter turns
    EXPECT_TRUE(near(child->lossyScale(), {2, 6, 2}));
    // The child acts first: the point turns to (1, 0, 0) and is offset to (1, 1, 3). The parent
    // then doubles it to (2, 2, 6), turns it to (6, 2, -2) and adds 10 to x.
    EXPECT_TRUE(near(child->TransformPoint({0, 0, 1}), {16, 2, -2}));
    EXPECT_TRUE(near(child->InverseTransformPoint({16, 2, -2}), {0, 0, 1}));
    EXPECT_TRUE(near(child->TransformDirection({0, 0, 1}), child->forward()));

    // The child follows its parent.
    parent->setPosition({0, 0, 0});
    EXPECT_TRUE(near(child->position(), {6, 2, 0}));
    // And can be placed in world terms under a turned, scaled parent.
    child->setPosition({1, 2, 3});
    // The setter has to undo the parent's yaw and then its scale: (1, 2, 3) turns back to (-3, 2,
    // 1) and halves to a local (-1.5, 1, 0.5).
    EXPECT_TRUE(near(child->position(), {1, 2, 3}));
    child->setRotation(euler(0, 45, 0));
    EXPECT_TRUE(sameTurn(child->rotation(), euler(0, 45, 0)));
}

TEST_F(TransformTest, ChildTurnsInItsParentsFrame) {
    // Pitch and yaw do not commute, so this tells parent-then-child from the reverse.
    Transform* parent = GameObject::Create("parent")->transform();
    parent->setEulerAngles({90, 0, 0});
    Transform* child = GameObject::Create("child", parent)->transform();
    // The child's yaw takes forward to +X, which the parent's pitch leaves alone. In the reverse
    // order the pitch would send forward to (0, -1, 0) and the yaw would keep it there.
    child->setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(child->forward(), {1, 0, 0}));
    EXPECT_TRUE(near(child->up(), {0, 0, 1}));
    child->setRotation(euler(0, 0, 0));
    EXPECT_TRUE(near(child->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(child->InverseTransformDirection({0, 0, 1}), {0, 0, 1}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->setPosition({5, 0, 5});
    parent->setEulerAngles({0, 180, 0});
    parent->setLocalScale({2, 2, 2});

    Transform* a = GameObject::Create("a")->transform();
    a->setPosition({1, 2, 3});
    a->setEulerAngles({0, 30, 0});
    a->SetParent(parent);  // world position stays
    EXPECT_TRUE(near(a->position(), {1, 2, 3}));
    EXPECT_TRUE(sameTurn(a->rotation(), euler(0, 30, 0)));
    EXPECT_TRUE(near(a->lossyScale(), {1, 1, 1}));
    // The offset from the parent is (-4, 2, -2), turned back by 180 degrees to (4, 2, 2), then
    // divided by the scale of 2.
    EXPECT_TRUE(near(a->localPosition(), {2, 1, 1}));
    EXPECT_TRUE(near(a->localScale(), {0.5f, 0.5f, 0.5f}));

    Transform* b = GameObject::Create("b")->transform();
    b->setLocalPosition({1, 0, 0});
    // With false the local values are kept and the world pose jumps: (1, 0, 0) doubles, turns to
    // (-2, 0, 0) and lands at (3, 0, 5).
    b->SetParent(parent, false);
    EXPECT_TRUE(near(b->localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(b->position(), {3, 0, 5}));

    a->SetParent(nullptr);  // back to the root, still in place
    EXPECT_TRUE(near(a->position(), {1, 2, 3}));
    EXPECT_TRUE(near(a->localScale(), {1, 1, 1}));
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0), b);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* kid = GameObject::Create("kid", root)->transform();
    LogCapture log;
    // Either call would close a loop in the tree, and a walk up the parents would not end. Both
    // links must stay as they were; the log check covers the descendant case.
    root->SetParent(kid);
    root->SetParent(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(kid->parent(), root);
    EXPECT_TRUE(log.has(LogLevel::Error, "Can't parent 'root' under its own child 'kid'"));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetAndKeepsUpright) {
    Transform* turret = GameObject::Create("turret")->transform();
    turret->setPosition({1, 0, 1});
    turret->LookAt(glm::vec3(4, 0, 5));
    EXPECT_TRUE(near(turret->forward(), glm::normalize(glm::vec3(3, 0, 4))));
    EXPECT_TRUE(near(turret->up(), {0, 1, 0}));

    // Here the view direction is parallel to world up, so their cross product is zero and gives no
    // sideways axis to build the rotation from.
    turret->LookAt(glm::vec3(1, 5, 1));  // straight up: no NaN, forward still right
    EXPECT_TRUE(near(turret->forward(), {0, 1, 0}));
    const glm::quat before = turret->rotation();
    // A zero offset has no direction and cannot be normalised, so the rotation has to stay as it
    // was.
    turret->LookAt(turret->position());  // its own spot: no change
    EXPECT_TRUE(sameTurn(turret->rotation(), before));
}

TEST_F(TransformTest, RotateAroundAndTranslateInOwnAxes) {
    Transform* t = GameObject::Create("cam")->transform();
    t->setPosition({0, 0, -10});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(t->position(), {-10, 0, 0}));
    EXPECT_TRUE(near(t->forward(), {1, 0, 0}));
    t->Translate({0, 0, 2});  // along its own forward
    EXPECT_TRUE(near(t->position(), {-8, 0, 0}));
    t->Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(near(t->position(), {-8, 0, 2}));
}

TEST(Math, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 90, 0}, {45, 200, 300}, {300, 10, 170}, {89, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = euler(e);
        // Different angle triples can describe one rotation, so the round trip is judged by the
        // turn and not by the numbers.
        EXPECT_TRUE(sameTurn(euler(eulerAngles(q)), q)) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_TRUE(near(eulerAngles(euler(10, 20, 30)), {10, 20, 30}, 1e-3f));
    // A negative pitch comes back as its positive equivalent, 270 for -90. At this pitch yaw and
    // roll act about the same axis, so many splits between them fit; zero for both is the one
    // wanted.
    EXPECT_TRUE(near(eulerAngles(euler(-90, 0, 0)), {270, 0, 0}, 1e-3f));
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform* panel = GameObject::Create("panel")->transform();
    Transform* a = GameObject::Create("a", panel)->transform();
    Transform* b = GameObject::Create("b", panel)->transform();
    Transform* c = GameObject::Create("c", panel)->transform();
    a->SetAsLastSibling();
    EXPECT_EQ(panel->GetChild(0), b);
    EXPECT_EQ(panel->GetChild(2), a);
    c->SetAsFirstSibling();
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

// The cached world pose must never lag behind a change anywhere above it.
TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeAbove) {
    Transform* grand = GameObject::Create("tower")->transform();
    Transform* parent = GameObject::Create("turret", grand)->transform();
    Transform* child = GameObject::Create("barrel", parent)->transform();
    child->setLocalPosition({0, 0, 1});
    // This read matters: without it there would be no cached pose for the changes below to make
    // stale.
    EXPECT_TRUE(near(child->position(), {0, 0, 1}));  // worked out, now cached

    grand->setPosition({10, 0, 0});
    EXPECT_TRUE(near(child->position(), {10, 0, 1}));
    parent->setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(child->position(), {11, 0, 0}));
    grand->setLocalScale({2, 2, 2});
    // The tower's scale doubles the barrel's offset of (1, 0, 0) but leaves the tower's own
    // position at 10, giving 12.
    EXPECT_TRUE(near(child->position(), {12, 0, 0}));
    EXPECT_TRUE(near(child->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    Transform* other = GameObject::Create("other")->transform();
    other->setPosition({0, 5, 0});
    child->SetParent(other, false);  // keeps its local values, moves with the new parent
    EXPECT_TRUE(near(child->position(), {0, 5, 1}));
    other->setPosition({0, 6, 0});
    EXPECT_TRUE(near(child->position(), {0, 6, 1}));
    // The old ancestor must have lost its hold: a leftover link would drag the child along with
    // this move.
    grand->setPosition({100, 0, 0});  // no longer above it
    EXPECT_TRUE(near(child->position(), {0, 6, 1}));
}

TEST_F(TransformTest, ChangeStampMovesWithTheWorldPoseOnly) {
    Transform* parent = GameObject::Create("hero")->transform();
    Transform* child = GameObject::Create("range", parent)->transform();
    (void)child->position();
    // Taken after a read, so the pose is up to date and the next read has nothing left to work
    // out.
    const auto still = child->changeStamp();
    (void)child->position();
    child->setLocalPosition(child->localPosition());  // the same value is no change
    EXPECT_EQ(child->changeStamp(), still);

    parent->setPosition({1, 0, 0});
    const auto moved = child->changeStamp();
    EXPECT_NE(moved, still);
    (void)child->position();
    parent->setPosition({2, 0, 0});
    EXPECT_NE(child->changeStamp(), moved);
    const auto beforeReparent = child->changeStamp();
    (void)child->position();
    // Detaching keeps the world position at (2, 0, 0), yet the stamp still has to differ. A new
    // stamp means the pose may have changed, not that it did.
    child->SetParent(nullptr);
    EXPECT_NE(child->changeStamp(), beforeReparent);
}

TEST_F(TransformTest, LookingAtTheSamePointAgainFacesItWhateverTurnedMeanwhile) {
    // A defender looks at its last target's spot every frame; whatever else
    // turned it or its holder in between, it faces the point again, with the
    // very rotation a first look gives.
    struct Case {
        const char* name;
        std::function<void(Transform* elf, Transform* holder)> meanwhile;
    } cases[] = {
        {"nothing", [](Transform*, Transform*) {}},
        {"turned by hand", [](Transform* elf, Transform*) { elf->setLocalEulerAngles({0, 90, 0}); }},
        {"the holder turned", [](Transform*, Transform* holder) { holder->setLocalEulerAngles({0, -40, 0}); }},
        {"the holder moved", [](Transform*, Transform* holder) { holder->setPosition({-3, 0, 2}); }},
        {"moved under another holder",
         [](Transform* elf, Transform*) { elf->SetParent(GameObject::Create("other")->transform(), false); }},
    };
    const glm::vec3 spot(4, 0, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Transform* holder = GameObject::Create("holder")->transform();
        holder->setLocalEulerAngles({0, 20, 0});
        Transform* elf = GameObject::Create("elf", holder)->transform();
        elf->setLocalPosition({1, 0, 1});
        elf->LookAt(spot);
        // A repeat with nothing changed, so any shortcut for a known target gets its chance before
        // the disturbance.
        elf->LookAt(spot);
        c.meanwhile(elf, holder);
        elf->LookAt(spot);
        EXPECT_TRUE(near(elf->forward(), glm::normalize(spot - elf->position())));

        Transform* fresh = GameObject::Create("fresh", elf->parent())->transform();
        fresh->setLocalPosition(elf->localPosition());
        fresh->LookAt(spot);
        // Compared exactly, with no tolerance: a reused answer that is off by a rounding bit, or
        // has the opposite sign, fails here though sameTurn would accept it.
        EXPECT_EQ(elf->localRotation(), fresh->localRotation());
    }
}
