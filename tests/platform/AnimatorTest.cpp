/*
 * Plays small hand-made animation states on real engine objects and checks the transforms, state
 * names and events after a counted number of frames. The expected numbers follow from a step of
 * one sixtieth of a second, so 15 frames are 0.25 s. The fixture tests share one hero with a Body
 * child and adjust a prototype animator before attaching it; the others build their own scene and
 * reset the engine around it. The last group runs the same scene twice, watched and unwatched, and
 * wants the same results, because an unwatched animator may put off setting a pose until something
 * reads it.
 */
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// Keys are given in rising time order as {time, value}. Interpolation is left at the track's
// default, and the halfway values expected below only come out if that is linear.
AnimationTrack track(std::string target, AnimatedProperty p, std::vector<Keyframe> keys, bool additive = false) {
    AnimationTrack t;
    t.target = std::move(target);
    t.property = p;
    t.keys = std::move(keys);
    t.additive = additive;
    return t;
}

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hero = GameObject::Create("hero");
        body = GameObject::Create("Body", hero->transform())->transform();
        body->setLocalPosition({0, 1, 0});
        // Not attached yet: each test adjusts the states first.
        proto.defaultState = "idle";
        // Idle and skill set no length, so their last keys are the only times given for them: 1 s
        // for idle, 0.25 s for skill. Attack's length equals its last key, so it ends just as the
        // swing reaches 90 degrees.
        AnimationState idle, attack, skill;
        idle.name = "idle";
        idle.loop = true;
        idle.tracks.push_back(track("Body", AnimatedProperty::Position, {{0, {0, 1, 0}}, {0.5f, {0, 2, 0}}, {1, {0, 1, 0}}}));
        attack.name = "attack";
        attack.length = 0.5f;
        attack.tracks.push_back(track("Body", AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}}));
        skill.name = "skill";
        skill.hold = true;
        skill.tracks.push_back(track("Body", AnimatedProperty::Scale, {{0, {1, 1, 1}}, {0.25f, {2, 2, 2}}}));
        // Tests reach into this list by index, 0 for idle and 1 for attack, so the order must
        // stay.
        proto.states = {idle, attack, skill};
    }

    Animator* attach() { return hero->AddComponent<Animator>(proto); }

    // Frames until the animator is back in its default state, up to a limit.
    static int framesUntilIdle(Animator* a, int limit = 200) {
        // The step comes before the check, so the smallest answer is 1 and the count includes the
        // frame on which the state changed.
        for (int n = 1; n <= limit; ++n) {
            Engine::step(Engine::kFixedStep);
            if (a->currentState() == "idle") return n;
        }
        // Stands for never: at 200 frames the limit is well past the longest finite case, which
        // takes 60.
        return -1;
    }

    GameObject* hero = nullptr;
    Transform* body = nullptr;
    // Only a template: the animator that runs is the component made by attach(), so changes here
    // after that call are not how a test alters a playing one.
    Animator proto;
};

} // namespace

TEST_F(AnimatorTest, StartsItsDefaultStateAndLoopsIt) {
    Animator* a = attach();
    EXPECT_EQ(a->currentState(), "idle");
    Engine::runFrames(15);  // a quarter of the way round
    // At 0.25 s idle is halfway between its keys at 0 s (y 1) and 0.5 s (y 2), hence 1.5. The 60
    // frames that follow are exactly one pass, so the same height must come back.
    EXPECT_NEAR(body->localPosition().y, 1.5f, 1e-3);
    Engine::runFrames(60);  // one more time round
    EXPECT_NEAR(body->localPosition().y, 1.5f, 1e-3);
    EXPECT_EQ(a->currentState(), "idle");
}

TEST_F(AnimatorTest, AOneShotHandsBackToTheDefaultAndPutsItsPoseBack) {
    Animator* a = attach();
    ASSERT_TRUE(a->Play("attack"));
    EXPECT_EQ(a->currentState(), "attack");
    Engine::runFrames(15);
    // Half of the 0.5 s swing gives half of 90 degrees, and the other 15 frames remain until idle
    // returns.
    EXPECT_NEAR(body->localEulerAngles().x, 45, 0.5);
    EXPECT_NEAR(framesUntilIdle(a), 15, 1);
    // The attack's swing is undone; idle moves the body again from its start.
    EXPECT_NEAR(glm::angle(body->localRotation()), 0, 1e-4);
    // Idle climbs 2 units a second, about 0.033 a frame, so the tolerance of 0.05 allows for
    // roughly one frame of idle already played.
    EXPECT_NEAR(body->localPosition().y, 1, 0.05);
}

TEST_F(AnimatorTest, PlaybackSpeedAndTheClockSetHowLongAStateLasts) {
    struct Case {
        const char* name;
        float speed, stateSpeed, timeScale;
        bool unscaled;
        int frames;  // until idle again; -1 never
    } cases[] = {
        {"normal", 1, 1, 1, false, 30},
        {"double speed", 2, 1, 1, false, 15},
        {"state's own speed", 1, 0.5f, 1, false, 60},
        {"both", 2, 2, 1, false, 8},
        {"game at double speed", 1, 1, 2, false, 15},
        {"frozen", 0, 1, 1, false, -1},
        {"below zero is frozen", -1, 1, 1, false, -1},
        {"game paused", 1, 1, 0, false, -1},
        {"paused, on real time", 1, 1, 0, true, 30},
    };
    // The expected frames are 30 divided by the product of the animator's speed, the state's speed
    // and the time scale, which unscaled time leaves out. With both speeds at 2 that is 30 / 4 =
    // 7.5, listed as 8, and the check allows one frame either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.timeScale);
        proto.speed = c.speed;
        proto.unscaledTime = c.unscaled;
        proto.states[1].speed = c.stateSpeed;
        Animator* a = attach();
        a->Play("attack");
        const int frames = framesUntilIdle(a);
        if (c.frames < 0)
            EXPECT_EQ(frames, -1);
        else
            EXPECT_NEAR(frames, c.frames, 1);
        // The hero is shared by all the cases, so the animator has to be gone before the next one
        // is attached, or two would drive the same body.
        DestroyImmediate(a);
        Time::setTimeScale(1);
    }
}

TEST_F(AnimatorTest, PlayingTheCurrentStateAgainDoesNotCutIt) {
    Animator* a = attach();
    a->Play("attack");
    Engine::runFrames(15);
    a->Play("attack");
    // 15 frames are 0.25 s; had the second Play restarted the attack, the time would be back at 0.
    EXPECT_NEAR(a->stateTime(), 0.25f, 1e-3);
    EXPECT_NEAR(framesUntilIdle(a), 15, 1);
    // Given a time, it starts over from there.
    a->Play("attack");
    Engine::runFrames(15);
    a->Play("attack", 0);
    EXPECT_NEAR(framesUntilIdle(a), 30, 1);
    // The time is a fraction of the state, not seconds: 0.5 of a 0.5 s attack starts at 0.25 s and
    // leaves 15 frames. Read as seconds it would start at the very end.
    a->Play("attack", 0.5f);
    EXPECT_NEAR(framesUntilIdle(a), 15, 1);
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndIgnored) {
    Animator* a = attach();
    a->Play("attack");
    LogCapture log;
    // The attack is started first so that the test can tell a refused Play from one that falls
    // back to the default state.
    EXPECT_FALSE(a->Play("dance"));
    EXPECT_TRUE(log.has(LogLevel::Warning, "Animator on 'hero' has no state 'dance'"));
    EXPECT_EQ(a->currentState(), "attack");
}

TEST_F(AnimatorTest, AHoldingStateKeepsItsLastPose) {
    Animator* a = attach();
    a->Play("skill");
    // One second is four times the skill's last key, so a state that did not hold would have
    // handed back to idle long before.
    Engine::runFrames(60);
    EXPECT_EQ(a->currentState(), "skill");
    EXPECT_NEAR(body->localScale().x, 2, 1e-4);
}

TEST_F(AnimatorTest, AdditiveTracksMoveFromTheRestPose) {
    // The keys are offsets here: the body rests at y 1 and the last key adds 0.4, giving 1.4,
    // while x keeps its resting 3. A track that was not additive would pull x to 0.
    proto.states[0].tracks[0] = track("Body", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {0, 0.4f, 0}}}, true);
    proto.states[0].loop = false;
    proto.states[0].hold = true;
    // Must come before attach(), as the pose found then is the rest pose the offsets are added to.
    body->setLocalPosition({3, 1, 0});
    attach();
    // 1.5 s runs past the last key at 1 s. Looping is off and holding on, so the full offset is
    // still there to be read.
    Engine::runFrames(90);
    EXPECT_NEAR(glm::distance(body->localPosition(), Vector3(3, 1.4f, 0)), 0, 1e-4);
}

TEST_F(AnimatorTest, ShowingTheModelAgainStartsOverFromItsRestPose) {
    Animator* a = attach();
    a->Play("attack");
    Engine::runFrames(15);
    hero->SetActive(false);
    hero->SetActive(true);
    // No frame runs between showing the hero and these checks, so the reset has to be done by the
    // hiding or the showing itself, not by the next step.
    EXPECT_EQ(a->currentState(), "idle");
    EXPECT_NEAR(glm::angle(body->localRotation()), 0, 1e-4);
}

TEST_F(AnimatorTest, AMissingChildIsLoggedOnceAndItsTrackSkipped) {
    proto.states[0].tracks.push_back(track("Arm", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {1, 0, 0}}}));
    LogCapture log;
    attach();
    // The 30 frames give a repeated warning plenty of chances to appear, and they end at 0.5 s,
    // where Body is at its peak of 2.
    Engine::runFrames(30);
    int lines = 0;
    for (const LogLine& l : log.lines()) lines += l.text == "Animator on 'hero': no child 'Arm' to animate";
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(body->localPosition().y, 2, 1e-3);  // the other track still plays
}

TEST_F(AnimatorTest, AChildThatComesOrIsReplacedLaterIsAnimatedFromThen) {
    // Both keys hold x at 3, so the check does not depend on how far the clock has run when the
    // arm turns up.
    proto.states[0].tracks.push_back(track("Arm", AnimatedProperty::Position, {{0, {3, 0, 0}}, {1, {3, 0, 0}}}));
    LogCapture log;
    attach();
    Engine::runFrames(5);
    Transform* arm = GameObject::Create("Arm", hero->transform())->transform();
    Engine::runFrames(1);
    EXPECT_NEAR(arm->localPosition().x, 3, 1e-4);

    // The arm is swapped for a new one (a model changing its weapon): the new one moves.
    Destroy(arm->gameObject());
    // One frame passes with the old arm destroyed before another of the same name is made, so the
    // animator must look the name up again instead of keeping the old transform.
    Engine::runFrames(1);
    Transform* newArm = GameObject::Create("Arm", hero->transform())->transform();
    Engine::runFrames(1);
    EXPECT_NEAR(newArm->localPosition().x, 3, 1e-4);
}

TEST_F(AnimatorTest, StatesSetAnewMoveTheirOwnTargets) {
    Transform* head = GameObject::Create("Head", hero->transform())->transform();
    Animator* a = attach();
    Engine::runFrames(10);
    AnimationState nod;
    nod.name = "idle";
    nod.loop = true;
    nod.tracks.push_back(track("Head", AnimatedProperty::Position, {{0, {0, 5, 0}}, {1, {0, 5, 0}}}));
    // The new state carries the same name as the one playing, so a change of name cannot be what
    // tells the animator to find its targets afresh.
    a->states = {nod};
    const float bodyBefore = body->localPosition().y;
    Engine::runFrames(3);
    EXPECT_NEAR(head->localPosition().y, 5, 1e-4);
    // Compared exactly, not nearly: nothing may write to the body once no track names it.
    EXPECT_EQ(body->localPosition().y, bodyBefore);
}

TEST(AnimationTrackSample, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    struct Case {
        Interpolation interpolation;
        float time, expected;
    } cases[] = {
        {Interpolation::Linear, -1, 0},           // before the first key
        {Interpolation::Linear, 0.25f, 2.5f},
        {Interpolation::Linear, 0.5f, 5},
        {Interpolation::Smooth, 0.25f, 1.5625f},  // eases out of the key
        {Interpolation::Smooth, 0.5f, 5},
        {Interpolation::Smooth, 0.75f, 8.4375f},
        {Interpolation::Linear, 1, 10},           // on a key
        {Interpolation::Linear, 1.75f, 5.5f},     // second segment, 10 down to 1
        {Interpolation::Linear, 3, 1},            // after the last key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Smooth follows 3t² - 2t³ within a segment: at 0.25 that is 0.1875 - 0.03125 = 0.15625,
        // times 10 gives 1.5625. In the second segment time 1.75 is 0.75 of 1.5 s, halfway from 10
        // to 1, so 5.5.
        AnimationTrack t = track("", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2.5f, {1, 0, 0}}});
        t.interpolation = c.interpolation;
        EXPECT_NEAR(t.sample(c.time).x, c.expected, 1e-4);
    }
}

namespace {
// Counts the animation events its object's animator fires.
class EventCounter : public qm::Component {
public:
    std::vector<std::string> seen;
    // Makes the handler switch off its own object while the animator is still in the middle of
    // firing events.
    bool hideOn = false;
    void OnAnimationEvent(std::string_view name) override {
        seen.emplace_back(name);
        if (hideOn && name == "end") gameObject()->SetActive(false);
    }
};
} // namespace

TEST(AnimatorEvents, AOneShotFiresEachEventOnceWhenItsClockPassesIt) {
    qm::Engine::reset();
    auto* o = qm::GameObject::Create("Effect");
    auto* counter = o->AddComponent<EventCounter>();
    auto* a = o->AddComponent<qm::Animator>();
    qm::AnimationState s;
    s.name = "play";
    s.events = {{0.0f, "start"}, {0.25f, "strike"}, {0.5f, "end"}};
    a->states.push_back(s);
    a->defaultState = "play";
    a->Play("play");
    // 20 frames are about 0.33 s, past the events at 0 and 0.25 but short of 0.5. The event at
    // time 0 must count as passed too.
    qm::Engine::runFrames(20);
    EXPECT_EQ(counter->seen, (std::vector<std::string>{"start", "strike"}));
    // Runs on to about 1.33 s. The state is its own default, so this also shows that reaching the
    // end does not fire the events a second time.
    qm::Engine::runFrames(60);
    EXPECT_EQ(counter->seen, (std::vector<std::string>{"start", "strike", "end"}));
    qm::Engine::reset();
}

TEST(AnimatorEvents, ALoopFiresItsEventOncePerPassAndAHandlerMayHideTheObject) {
    qm::Engine::reset();
    auto* o = qm::GameObject::Create("Loop");
    auto* counter = o->AddComponent<EventCounter>();
    auto* a = o->AddComponent<qm::Animator>();
    qm::AnimationState s;
    s.name = "spin";
    s.loop = true;
    // The pass lasts 0.5 s although the only event is at 0.1 s, so ticks fall at 0.1 s and 0.6 s.
    s.length = 0.5f;
    s.events = {{0.1f, "tick"}};
    a->states.push_back(s);
    a->defaultState = "spin";
    a->Play("spin");
    qm::Engine::runFrames(60);  // one second: two passes
    EXPECT_EQ(counter->seen.size(), 2u);

    qm::AnimationState once;
    once.name = "once";
    // The handler hides the object at "end", so "after", due 0.1 s later, must not arrive even
    // though 0.5 s are run.
    once.events = {{0.1f, "end"}, {0.2f, "after"}};
    auto* o2 = qm::GameObject::Create("Hides");
    auto* c2 = o2->AddComponent<EventCounter>();
    c2->hideOn = true;
    auto* a2 = o2->AddComponent<qm::Animator>();
    a2->states.push_back(once);
    a2->Play("once");
    qm::Engine::runFrames(30);
    EXPECT_FALSE(o2->activeSelf());
    EXPECT_EQ(c2->seen, (std::vector<std::string>{"end"}));
    qm::Engine::reset();
}

// ---- nobody watching: poses set when something looks ----

namespace {

// Nobody watches for the length of a test, as in the simulator.
struct Unwatched {
    // With false the engine stays watched, which lets one scene function serve for both runs.
    explicit Unwatched(bool unwatched) { Engine::setWatched(!unwatched); }
    // Sets watched outright instead of restoring what was there before, so two of these must not
    // be nested. Being a destructor, it also runs when a test leaves early.
    ~Unwatched() { Engine::setWatched(true); }
};

// Five decimals hide tiny rounding differences between the two runs while keeping a failure
// readable. A zero and a negative zero would still print differently.
std::string pose(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.5f %.5f %.5f", v.x, v.y, v.z);
    return buf;
}

// A soldier whose arm swings under a bobbing body, and a flag that waves
// itself, looked at now and then: what every look saw, frame by frame.
std::vector<std::string> lookedAt(bool unwatched) {
    Engine::reset();
    const Unwatched nobody(unwatched);
    GameObject* hero = GameObject::Create("hero");
    Transform* body = GameObject::Create("Body", hero->transform())->transform();
    Transform* arm = GameObject::Create("Arm", body)->transform();
    arm->setLocalPosition({0.5f, 0, 0});
    Transform* hand = GameObject::Create("Hand", arm)->transform();
    hand->setLocalPosition({0, -0.4f, 0});
    Animator* a = hero->AddComponent<Animator>();
    AnimationState idle, attack;
    idle.name = "idle";
    idle.loop = true;
    idle.tracks.push_back(track("Body", AnimatedProperty::Position, {{0, {0, 1, 0}}, {0.5f, {0, 2, 0}}, {1, {0, 1, 0}}}));
    attack.name = "attack";
    attack.length = 0.6f;
    attack.tracks.push_back(track("Body/Arm", AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {0.6f, {0, 0, 120}}}));
    attack.tracks.push_back(track("Body", AnimatedProperty::Position, {{0, {0, 0, 0}}, {0.6f, {0, 0, 1}}}, true));
    a->states = {idle, attack};
    a->defaultState = "idle";
    a->Play("idle");
    GameObject* flag = GameObject::Create("flag");
    Animator* waving = flag->AddComponent<Animator>();
    AnimationState wave;
    wave.name = "wave";
    wave.loop = true;
    wave.tracks.push_back(track("", AnimatedProperty::Scale, {{0, {1, 1, 1}}, {0.3f, {1, 2, 1}}, {0.6f, {1, 1, 1}}}, false));
    waving->states = {wave};
    waving->defaultState = "wave";
    waving->Play("wave");

    std::vector<std::string> seen;
    for (int frame = 1; frame <= 150; ++frame) {
        // The script below acts after the step, so a change made on frame 10 first shows in the
        // animation of frame 11.
        Engine::step(Engine::kFixedStep);
        const std::string at = std::to_string(frame) + ": ";
        if (frame == 10 || frame == 70) a->Play("attack");
        // The attack from frame 10 lasts 0.6 s, or 36 frames, so it is switched off one frame
        // before its end at 46. The second one, from frame 70, is likewise still running when the
        // hero is hidden at 100.
        if (frame == 45) a->SetEnabled(false);
        if (frame == 55) a->SetEnabled(true);
        if (frame == 100) hero->SetActive(false);
        if (frame == 104) hero->SetActive(true);
        if (frame == 120) DestroyImmediate(arm->gameObject());
        // The looks come every 7, 11 and 13 frames, so the number of frames since the last look
        // keeps varying. The hand is a child of the arm destroyed at 120 and must not be read from
        // then on.
        if (frame % 7 == 0 && frame < 120) seen.push_back(at + "hand " + pose(hand->position()));
        if (frame % 11 == 0) seen.push_back(at + "body " + pose(body->localPosition()));
        if (frame % 13 == 0) seen.push_back(at + "flag " + pose(flag->transform()->lossyScale()));
        if (frame == 80) {
            // Moved by hand between the animator's frames: the next frame's pose goes over it.
            body->setLocalPosition({5, 5, 5});
            seen.push_back(at + "moved " + pose(body->position()));
        }
        // Recorded on each frame, since the state must change on time even when no pose is being
        // read.
        seen.push_back(at + a->currentState());
    }
    return seen;
}

} // namespace

TEST(AnimatorUnwatched, EveryLookSeesThePoseAWatchedAnimatorWouldHaveSet) {
    const std::vector<std::string> onScreen = lookedAt(false);
    const std::vector<std::string> offScreen = lookedAt(true);
    // Checked first and fatally, because the loop indexes both lists by the length of one.
    ASSERT_EQ(offScreen.size(), onScreen.size());
    for (size_t i = 0; i < onScreen.size(); ++i) EXPECT_EQ(offScreen[i], onScreen[i]);
    Engine::reset();
}

TEST(AnimatorUnwatched, TheChangeStampMovesWithTheOwedPose) {
    Engine::reset();
    const Unwatched nobody(true);
    GameObject* hero = GameObject::Create("hero");
    Transform* body = GameObject::Create("Body", hero->transform())->transform();
    Animator* a = hero->AddComponent<Animator>();
    AnimationState idle, still;
    idle.name = "idle";
    idle.loop = true;
    idle.tracks.push_back(track("Body", AnimatedProperty::Position, {{0, {0, 1, 0}}, {1, {0, 2, 0}}}));
    still.name = "still";
    still.hold = true;
    still.tracks.push_back(track("Body", AnimatedProperty::Position, {{0, {0, 3, 0}}, {0.1f, {0, 3, 0}}}));
    a->states = {idle, still};
    a->Play("idle");
    (void)body->position();  // physics has seen it
    // Taken after the read above, so that setting up the scene cannot account for a later change
    // of the stamp.
    const std::uint64_t before = body->changeStamp();
    Engine::runFrames(30);
    // Asking for the stamp is a look: it has moved as the pose did.
    EXPECT_NE(body->changeStamp(), before);
    // 30 frames are half of the climb from 1 to 2.
    EXPECT_NEAR(body->position().y, 1.5f, 1e-4);
    const std::uint64_t looked = body->changeStamp();
    EXPECT_EQ(body->changeStamp(), looked);  // looking again sets nothing new
    Engine::runFrames(1);
    EXPECT_NE(body->changeStamp(), looked);
    // A pose that holds still leaves the stamp alone, as physics needs to let it rest.
    a->Play("still");
    // The 10 frames carry the state past its last key at 0.1 s, so the stamp is compared only once
    // the pose has settled.
    Engine::runFrames(10);
    EXPECT_NEAR(body->position().y, 3, 1e-4);
    const std::uint64_t resting = body->changeStamp();
    Engine::runFrames(10);
    EXPECT_EQ(body->changeStamp(), resting);
    EXPECT_NEAR(body->position().y, 3, 1e-4);
    Engine::reset();
}

TEST(AnimatorUnwatched, AColliderOnAnAnimatedPartTouchesOnTheSameFrames) {
    auto contacts = [](bool unwatched) {
        Engine::reset();
        // Layer settings left by another test could otherwise keep the two spheres from meeting.
        Physics::resetLayerCollisions();
        const Unwatched nobody(unwatched);
        Journal j;
        struct Toucher : Component {
            Journal* journal = nullptr;
            const int* frame = nullptr;
            void OnTriggerEnter(Collider*) override { journal->add("enter " + std::to_string(*frame)); }
            void OnTriggerExit(Collider*) override { journal->add("exit " + std::to_string(*frame)); }
        };
        int frame = 0;
        GameObject* range = GameObject::Create("range");
        range->transform()->setPosition({0, 3, 0});
        auto* sphere = range->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->isTrigger = true;
        auto* toucher = range->AddComponent<Toucher>();
        toucher->journal = &j;
        // The toucher reads the loop's counter through this pointer, so the loop further down must
        // count in this same variable for the journal to hold the right frames.
        toucher->frame = &frame;
        // The collider rides on the swinging part, not on the animator's object.
        GameObject* hero = GameObject::Create("hero");
        Transform* arm = GameObject::Create("Arm", hero->transform())->transform();
        GameObject::Create("Fist", arm)->AddComponent<SphereCollider>()->radius = 0.2f;
        Animator* a = hero->AddComponent<Animator>();
        AnimationState swing;
        swing.name = "swing";
        swing.loop = true;
        // The spheres touch while the fist is within 0.5 + 0.2 = 0.7 of y 3, that is from 2.3 to
        // 3.7. Swinging from 0 to 4 and back crosses that band twice a second, and at about 0.13 a
        // frame it cannot be jumped over.
        swing.tracks.push_back(track("Arm", AnimatedProperty::Position, {{0, {0, 0, 0}}, {0.5f, {0, 4, 0}}, {1, {0, 0, 0}}}));
        a->states = {swing};
        a->Play("swing");
        for (frame = 1; frame <= 150; ++frame) Engine::step(Engine::kFixedStep);
        // The toucher points at the journal and the counter, both local here, so the scene is
        // cleared before they go out of scope.
        Engine::reset();
        return j.events;
    };
    const std::vector<std::string> onScreen = contacts(false);
    EXPECT_GE(onScreen.size(), 4u);  // in and out of the range twice or more
    EXPECT_EQ(contacts(true), onScreen);
}

TEST(AnimatorUnwatched, AnAnimatorOfManyPartsLeavesEachOnItsLastPoseWhenItGoes) {
    auto parts = [](bool unwatched) {
        Engine::reset();
        const Unwatched nobody(unwatched);
        GameObject* dragon = GameObject::Create("dragon");
        std::vector<Transform*> segments;
        Animator* a = dragon->AddComponent<Animator>();
        AnimationState fly;
        fly.name = "fly";
        fly.loop = true;
        for (int i = 0; i < 12; ++i) {  // more parts than an animator keeps at hand
            const std::string name = "Seg" + std::to_string(i);
            segments.push_back(GameObject::Create(name, dragon->transform())->transform());
            // Each part rises to a height of its own, so a pose given to the wrong part would
            // show.
            const float lift = 0.1f * static_cast<float>(i + 1);
            fly.tracks.push_back(track(name, AnimatedProperty::Position, {{0, {0, 0, 0}}, {0.5f, {0, lift, 0}}, {1, {0, 0, 0}}}));
        }
        a->states = {fly};
        a->Play("fly");
        Engine::runFrames(20);
        // At 20 frames, or 0.33 s, the parts are two thirds of the way up: Seg0 at about 0.067,
        // Seg11 at 0.8. Nothing has read them yet, so an unwatched animator has to hand over the
        // poses it still owes as it is destroyed.
        DestroyImmediate(a);
        Engine::runFrames(5);
        std::vector<std::string> seen;
        for (Transform* t : segments) seen.push_back(pose(t->position()));
        Engine::reset();
        return seen;
    };
    const std::vector<std::string> onScreen = parts(false);
    EXPECT_EQ(parts(true), onScreen);
    EXPECT_NE(onScreen.front(), onScreen.back());  // the parts did move, each its own way
}
