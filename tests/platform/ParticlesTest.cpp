/*
 * Runs particle emitters through Engine frame by frame and checks how many particles they hold,
 * where these fly, how they look and when the effect's object goes. A test usually fills a
 * prototype emitter, hands it to AddComponent and advances with runFrames at 60 frames a second.
 * Particles are born during the first frame and age from the next, which is why many runs are one
 * frame longer than the flight they measure. Tests that build several scenes call Engine::reset
 * before each, so pointers into the former scene must not be used after it.
 */
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/Template.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

class ParticlesTest : public EngineTest {
protected:
    // A hit flash: one burst, nothing after, gone by its own settings.
    ParticleEmitter* flash(StopAction action) {
        GameObject* go = GameObject::Create("flash");
        ParticleEmitter proto;
        proto.loop = false;
        // The cycle is over after 0.2 s but the particles live 0.5 s. The gap lets a test tell the
        // end of emission from the end of the effect.
        proto.duration = 0.2f;
        proto.rate = 0;
        proto.bursts = {{0, 10}};
        // Equal limits take chance out of the lifetime, so the whole burst dies in the same frame.
        proto.lifetimeMin = proto.lifetimeMax = 0.5f;
        proto.stopAction = action;
        proto.seed = 3;
        return go->AddComponent<ParticleEmitter>(proto);
    }
};

} // namespace

TEST_F(ParticlesTest, AOneShotEffectEndsByItsOwnSettings) {
    struct Case {
        StopAction action;
        // The second flag is compared only when the object still exists.
        bool exists, active;
    } cases[] = {
        {StopAction::None, true, true},
        {StopAction::Disable, true, false},
        {StopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        Engine::reset();
        // Handles instead of raw pointers, because the Destroy case removes both the object and
        // its emitter during the run; a handle then tests false.
        Handle<ParticleEmitter> e = flash(c.action);
        Handle<GameObject> go = e->gameObject();
        Engine::runFrames(1);
        EXPECT_EQ(e->particleCount(), 10);
        // 21 frames are 0.35 s: past the 0.2 s cycle, short of the 0.5 s lifetime. The stop action
        // has to wait for the last particle, so the object is still active.
        Engine::runFrames(20);  // past the cycle's end: no more particles, the burst still alive
        EXPECT_FALSE(e->isEmitting());
        EXPECT_EQ(e->particleCount(), 10);
        EXPECT_TRUE(go->activeSelf());
        Engine::runFrames(12);  // 33 frames = 0.55 s: the burst has died
        ASSERT_EQ(static_cast<bool>(go), c.exists);
        // After Destroy the emitter is gone too, so neither handle may be followed.
        if (go) {
            EXPECT_EQ(go->activeSelf(), c.active);
            EXPECT_EQ(e->particleCount(), 0);
        }
    }
}

TEST_F(ParticlesTest, StopLetsTheLastParticlesLiveOutBeforeTheStopAction) {
    GameObject* go = GameObject::Create("smoke");
    ParticleEmitter* e = go->AddComponent<ParticleEmitter>();
    e->rate = 60;
    e->lifetimeMin = e->lifetimeMax = 0.5f;
    e->stopAction = StopAction::Disable;
    Engine::runFrames(60);  // looping: still going after its 1 s cycle
    EXPECT_TRUE(e->isEmitting());
    // 60 a second, each living 0.5 s, settle at 30 alive. One more or less depends on which frame
    // a birth or death falls in.
    EXPECT_NEAR(e->particleCount(), 30, 1);
    // Without an argument it only ends emission; the particles in flight stay, and the stop action
    // waits for them.
    e->Stop();
    Engine::runFrames(1);
    EXPECT_GT(e->particleCount(), 20);
    EXPECT_TRUE(go->activeSelf());
    // 31 frames since Stop are about 0.52 s, just over the 0.5 s that the youngest particle can
    // live.
    Engine::runFrames(30);
    EXPECT_FALSE(go->activeSelf());

    // Shown again, it plays afresh.
    go->SetActive(true);
    // Checked before any frame runs: activation alone starts emission again with no particles.
    EXPECT_TRUE(e->isEmitting());
    EXPECT_EQ(e->particleCount(), 0);
    Engine::runFrames(10);
    EXPECT_GT(e->particleCount(), 0);
    // With true the particles are dropped at once, with no frame in between.
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticlesTest, RateAndBurstsFillTheirCycleUpToTheCap) {
    // With looping bursts, 90 frames are 1.5 s: 5 at the start, 7 at 0.5 s and 5 again at 1 s make
    // 17, and the next 7 are not born yet. A burst timed at exactly the cycle's end must still
    // fire. In the capped case the first burst of 50 is already cut to 40, and the rate adds
    // nothing on top.
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool loop;
        int maxParticles, frames, expected;
    } cases[] = {
        {"a second of rate", 30, {}, true, 1000, 60, 30},
        {"half a cycle", 30, {}, true, 1000, 30, 15},
        {"bursts in the cycle", 0, {{0, 5}, {0.5f, 7}}, false, 1000, 60, 12},
        {"bursts again each loop", 0, {{0, 5}, {0.5f, 7}}, true, 1000, 90, 17},
        {"a burst at the very end", 0, {{1, 4}}, false, 1000, 70, 4},
        {"rate stops with the cycle", 30, {}, false, 1000, 120, 30},
        {"capped", 30, {{0, 50}}, true, 40, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        ParticleEmitter proto;
        proto.rate = c.rate;
        proto.bursts = c.bursts;
        proto.loop = c.loop;
        proto.maxParticles = c.maxParticles;
        // Far longer than the longest run of 120 frames, or 2 s, so nothing dies and the count
        // equals the number born.
        proto.lifetimeMin = proto.lifetimeMax = 100;
        ParticleEmitter* e = GameObject::Create("fx")->AddComponent<ParticleEmitter>(proto);
        Engine::runFrames(c.frames);
        // A rate of 30 is half a particle a frame, so the count may be one off at the frame where
        // it is read.
        EXPECT_NEAR(e->particleCount(), c.expected, 1);
    }
}

TEST_F(ParticlesTest, TheSameSeedFliesTheSameParticles) {
    // Starts from a reset engine each time, so the seed is the only thing that can differ between
    // runs.
    auto run = [](std::uint32_t seed) {
        Engine::reset();
        ParticleEmitter proto;
        proto.seed = seed;
        proto.shape = EmitterShape::Sphere;
        proto.radius = 1;
        // Ranges for speed and lifetime, on top of a sphere to be born in, give the random draws
        // much to show in the positions.
        proto.speedMin = 1;
        proto.speedMax = 5;
        proto.lifetimeMin = 1;
        proto.lifetimeMax = 2;
        ParticleEmitter* e = GameObject::Create("fx")->AddComponent<ParticleEmitter>(proto);
        Engine::runFrames(30);
        std::vector<Vector3> at;
        for (const ParticleSprite& p : e->particles()) at.push_back(p.position);
        return at;
    };
    const auto a = run(11), b = run(11), c = run(12);
    // Two empty lists would be equal and prove nothing about the seed.
    ASSERT_FALSE(a.empty());
    // Exact equality, no tolerance: the same seed must repeat each position to the last bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, ParticlesFlyWithinTheirCone) {
    GameObject* go = GameObject::Create("sparks");
    go->transform()->setPosition({0, 10, 0});
    ParticleEmitter proto;
    proto.angle = 20;
    proto.speedMin = proto.speedMax = 6;
    proto.bursts = {{0, 200}};
    proto.rate = 0;
    proto.lifetimeMin = proto.lifetimeMax = 10;
    ParticleEmitter* e = go->AddComponent<ParticleEmitter>(proto);
    // 31 frames also stay inside the first 1 s cycle, so the looping emitter has not repeated its
    // burst of 200.
    Engine::runFrames(31);  // born in the first frame, then half a second of flight
    ASSERT_EQ(e->particleCount(), 200);
    float widest = 0;
    for (const ParticleSprite& p : e->particles()) {
        const Vector3 d = p.position - Vector3(0, 10, 0);
        EXPECT_NEAR(glm::length(d), 3, 1e-3);  // half a second at 6 units a second
        // The angle between the flight and straight up: 0 on the axis, 20 at the edge. This makes
        // the emitter's angle the half angle of the cone, not its full opening.
        widest = std::max(widest, glm::degrees(std::acos(d.y / glm::length(d))));
    }
    EXPECT_LE(widest, 20.01f);
    // With 200 particles the widest must come near the edge; a cone that sent them all straight up
    // would pass the check above but not this one.
    EXPECT_GT(widest, 15);  // the cone is filled, not just its axis
}

TEST_F(ParticlesTest, GravityPullsParticlesDown) {
    auto fly = [](float gravity) {
        Engine::reset();
        ParticleEmitter proto;
        // The same seed gives both runs the same starts, so particle i of one can be compared with
        // particle i of the other and only gravity sets them apart.
        proto.seed = 5;
        // 61 frames go past the 1 s cycle, where a looping emitter would burst a second time.
        proto.loop = false;  // one burst only
        proto.gravity = gravity;
        proto.bursts = {{0, 20}};
        proto.rate = 0;
        proto.lifetimeMin = proto.lifetimeMax = 10;
        ParticleEmitter* e = GameObject::Create("fx")->AddComponent<ParticleEmitter>(proto);
        Engine::runFrames(61);  // born in the first frame, then one second of flight
        return e->particles();
    };
    const auto straight = fly(0), falling = fly(10);
    ASSERT_EQ(straight.size(), falling.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        const Vector3 drop = straight[i].position - falling[i].position;
        // Straight minus falling, so a positive value means lower. Moving in 60 steps strays from
        // the exact 5 by up to 10 / (2 * 60) = 0.083, which is why 0.1 is allowed.
        EXPECT_NEAR(drop.y, 5, 0.1);  // g t² / 2, in 60 steps
        EXPECT_NEAR(drop.x, 0, 1e-4);
        EXPECT_NEAR(drop.z, 0, 1e-4);
    }
}

TEST_F(ParticlesTest, LocalParticlesFollowTheirObjectWorldOnesStayBehind) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        SCOPED_TRACE(space == SimulationSpace::Local ? "local" : "world");
        Engine::reset();
        GameObject* go = GameObject::Create("trail");
        ParticleEmitter proto;
        proto.space = space;
        // At rest, a particle can change place only through its object.
        proto.speedMin = proto.speedMax = 0;
        proto.rate = 0;
        proto.bursts = {{0, 1}};
        ParticleEmitter* e = go->AddComponent<ParticleEmitter>(proto);
        Engine::runFrames(1);
        // Moved after the birth, and no frame runs before the read: particles() must already
        // answer with the new transform for a local particle. The world one keeps the place and
        // size it was born with.
        go->transform()->setPosition({5, 0, 0});
        go->transform()->setLocalScale(Vector3(2));
        const ParticleSprite p = e->particles().at(0);
        EXPECT_EQ(p.position, space == SimulationSpace::Local ? Vector3(5, 0, 0) : Vector3(0));
        EXPECT_FLOAT_EQ(p.size, space == SimulationSpace::Local ? 2.0f : 1.0f);
    }
}

TEST_F(ParticlesTest, SizeAndColourFadeOverEachParticlesLife) {
    ParticleEmitter proto;
    proto.rate = 0;
    proto.bursts = {{0, 1}};
    proto.lifetimeMin = proto.lifetimeMax = 1;
    proto.startSize = 2;
    proto.endSize = 0;
    proto.startColor = {1, 0.5f, 0, 1};
    proto.endColor = {1, 0.5f, 0, 0};
    ParticleEmitter* e = GameObject::Create("glow")->AddComponent<ParticleEmitter>(proto);
    // Halfway through a life of 1 s: size goes from 2 to 0 and reads 1, alpha goes from 1 to 0 and
    // reads 0.5. Green is 0.5 at both ends and must not drift.
    Engine::runFrames(31);  // born in the first frame, half a second old now
    const ParticleSprite p = e->particles().at(0);
    EXPECT_NEAR(p.size, 1, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

// An effect edited into a runaway one (a few more zeros on its rate) must
// cost what any effect may, not the device's memory.
TEST_F(ParticlesTest, ARunawayEffectTemplateIsCutToTheLimitsWithALine) {
    const std::string savedRoot = Resources::root();
    Resources::setRoot(QM_FIXTURES_DIR);
    Templates::clearCache();
    LogCapture log;
    GameObject* go = Instantiate("templates/runaway_sparks");
    // Root and cache are shared by the whole process, so they are put back before the first
    // ASSERT, which would leave the test and skip the clean-up.
    Resources::setRoot(savedRoot);
    Templates::clearCache();
    ASSERT_NE(go, nullptr);
    ParticleEmitter* e = go->GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    const std::string where = "Template 'templates/runaway_sparks': runaway_sparks: particles: ";
    // One line for each value cut, naming the template, the object, the field, the value found and
    // the limit. A negative count is raised to 0 instead of being refused.
    for (const std::string& line : {where + "'rate' is 1000000, above the limit 1000; cut to 1000",
                                   where + "'maxParticles' is 1000000000, above the limit 2000; cut to 2000",
                                   where + "burst 0: 'count' is 1000000, above the limit 2000; cut to 2000",
                                   where + "burst 1: 'count' is -5, below the limit 0; cut to 0"})
        EXPECT_TRUE(log.has(LogLevel::Warning, line)) << line;
    EXPECT_EQ(e->rate, ParticleEmitter::kRateLimit);
    EXPECT_EQ(e->maxParticles, ParticleEmitter::kParticleLimit);
    // 2 s are plenty to fill the emitter, so the count must stand exactly at the cap.
    Engine::runFrames(120);
    EXPECT_EQ(e->particleCount(), ParticleEmitter::kParticleLimit);
}

// Set from code past the limits, an emitter still holds to them, even over
// one very long frame.
TEST_F(ParticlesTest, AnEmitterSetPastItsLimitsFromCodeStaysWithinThem) {
    ParticleEmitter proto;
    // Written straight into the fields, these values meet no template check; the emitter must
    // apply its limits while it runs.
    proto.rate = 1e9f;
    proto.maxParticles = 2000000000;
    proto.lifetimeMin = proto.lifetimeMax = 100;
    // Longer than the whole run of about 500 s, so the cycle does not end during the long step.
    proto.duration = 1000;
    ParticleEmitter* e = GameObject::Create("fx")->AddComponent<ParticleEmitter>(proto);
    Engine::step(1.0 / 60);
    EXPECT_NEAR(e->particleCount(), 1000.0 / 60, 1);  // 1000 a second for one tick
    // At 1000 a second this one step asks for 500000 particles; the cap has to hold within the
    // step.
    Engine::step(500);
    EXPECT_EQ(e->particleCount(), ParticleEmitter::kParticleLimit);
}

TEST_F(ParticlesTest, WithNobodyWatchingAnEffectLivesAndGoesFrameForFrameAsItWouldOnScreen) {
    // What a battle can feel of an effect is how many particles it holds and
    // when it goes; with nobody watching those stay the same, frame for frame.
    struct Case {
        const char* name;
        EmitterShape shape;
        float radius;
        SimulationSpace space;
        std::uint32_t seed;  // 0: drawn from the effects' shared sequence
    } cases[] = {
        {"a cone from a point", EmitterShape::Cone, 0, SimulationSpace::Local, 0},
        {"a cone from a disc", EmitterShape::Cone, 2, SimulationSpace::World, 0},
        {"a ball", EmitterShape::Sphere, 1.5f, SimulationSpace::Local, 7},
        {"a ball in the world", EmitterShape::Sphere, 1.5f, SimulationSpace::World, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns two numbers a frame, the particles held and the objects left. Comparing whole
        // lists catches an effect that goes even one frame early or late.
        auto play = [&](bool watched) {
            Engine::reset();
            Engine::setWatched(watched);
            // Both runs start the shared sequence at the same point. An unwatched emitter that
            // drew more or fewer numbers from it would change what the emitters after it get.
            ParticleEmitter::seedEffects(11);
            std::vector<int> counts;
            for (int k = 0; k < 3; ++k) {  // three emitters drawing from one sequence
                GameObject* go = GameObject::Create("sparks");
                go->transform()->setPosition({static_cast<float>(k), 0, 0});
                ParticleEmitter proto;
                proto.loop = false;
                proto.duration = 0.4f + 0.1f * static_cast<float>(k);
                proto.rate = 50;
                proto.bursts = {{0, 6}, {0.2f, 4}};
                // Random lifetimes make the counts depend on the draws, so a skipped or extra draw
                // shows.
                proto.lifetimeMin = 0.1f;
                proto.lifetimeMax = 0.9f;
                proto.shape = c.shape;
                proto.radius = c.radius;
                proto.space = c.space;
                proto.gravity = 9.8f;
                proto.seed = c.seed;
                proto.stopAction = StopAction::Destroy;
                go->AddComponent<ParticleEmitter>(proto);
            }
            // 120 frames are 2 s, and the longest effect needs at most 0.6 + 0.9 = 1.5 s.
            for (int frame = 0; frame < 120; ++frame) {
                Engine::step();
                int held = 0;
                // Looked up anew each frame, because emitters destroy their objects along the way
                // and kept pointers would dangle.
                for (ParticleEmitter* e : FindObjectsOfType<ParticleEmitter>()) held += e->particleCount();
                counts.push_back(held);
                counts.push_back(static_cast<int>(Engine::objects().size()));
            }
            // Put back before leaving, so the unwatched state does not reach later tests.
            Engine::setWatched(true);
            return counts;
        };
        const std::vector<int> onScreen = play(true);
        EXPECT_EQ(play(false), onScreen);
        // The last number pushed is an object count, so 0 means that the objects are gone, not
        // just their particles.
        EXPECT_EQ(onScreen.back(), 0);  // every effect went in the end
    }
}
