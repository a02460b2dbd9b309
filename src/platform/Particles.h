#pragma once
// CPU particle effects: sparks, smoke, hit flashes. An emitter sends out
// particles by a rate per second and by bursts at set times of its cycle;
// each particle flies straight from its start speed, pulled down by gravity,
// and fades from the start to the end size and colour over its lifetime.
//
// The cycle lasts `duration` seconds and starts again when looping. A
// non-looping emitter stops emitting at the end of its cycle; once it has
// stopped (at its end or by Stop) and its last particle has died, it has
// finished and its stopAction runs: nothing, deactivate its object, or
// destroy its object. So an effect template cleans up after itself.
//
// Random draws come from the emitter's own generator, seeded from `seed`
// (or, when 0, from the effects' own seed stream), never from qm::Random:
// whether effects are shown must not change a battle's random sequence.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace qm {

// Cone: directions within `angle` degrees of the object's up (+Y), from a
// disc of `radius` in its XZ plane. Sphere: every direction, from a ball of
// `radius`.
enum class EmitterShape { Cone, Sphere };

// Local particles move with their object after they are born; world
// particles stay where they were emitted.
enum class SimulationSpace { Local, World };

enum class StopAction { None, Disable, Destroy };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 1;
};

// One particle as the renderer draws it: a camera-facing round sprite.
struct ParticleSprite {
    Vector3 position{0, 0, 0};  // world
    float size = 1;             // diameter in world units
    Vector4 color{1, 1, 1, 1};  // linear RGBA, alpha blended
};

class ParticleEmitter : public Component {
public:
    // What one emitter may cost at most, whatever its settings say: the
    // heaviest effect the game ships uses a few dozen particles.
    static constexpr int kParticleLimit = 2000;    // live particles (maxParticles)
    static constexpr float kRateLimit = 1000;      // particles per second (rate)

    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;  // starts afresh whenever it is enabled
    float rate = 10;          // particles per second while emitting, held to kRateLimit
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 1, lifetimeMax = 1;  // seconds
    float speedMin = 1, speedMax = 1;        // world units per second
    EmitterShape shape = EmitterShape::Cone;
    float angle = 25;   // cone half-angle, degrees
    float radius = 0;   // emission area
    float gravity = 0;  // downward pull in world units per second²
    float startSize = 1, endSize = 1;
    Vector4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    SimulationSpace space = SimulationSpace::Local;
    int maxParticles = 1000;  // held to kParticleLimit
    StopAction stopAction = StopAction::None;
    bool unscaledTime = false;  // runs on real time, whatever the time scale
    std::uint32_t seed = 0;     // 0: draw one from the effects' seed stream at each Play

    ParticleEmitter() = default;
    // A copy has the same settings and starts with no particles.
    ParticleEmitter(const ParticleEmitter& other);

    // Starts a new cycle unless it is already emitting; live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives unless cleared.
    void Stop(bool clear = false);
    void Clear();
    // Sends out `count` particles now (capped by maxParticles).
    void Emit(int count);

    bool isEmitting() const { return emitting_; }
    // Emitting, or some particle still alive.
    bool IsAlive() const { return emitting_ || !live_.empty(); }
    int particleCount() const { return static_cast<int>(live_.size()); }
    // Seconds into the current cycle.
    float cycleTime() const { return time_; }

    // The live particles as they stand now, oldest first.
    std::vector<ParticleSprite> particles() const;

    // Restarts the seed stream of emitters whose seed is 0 (tests, replays).
    static void seedEffects(std::uint64_t s);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position, velocity;  // in the simulation space
        float age = 0, lifetime = 1;
        float scale = 1;  // world particles keep their object's scale at birth
    };

    float draw();  // uniform in [0, 1)
    float drawBetween(float lo, float hi) { return lo + (hi - lo) * draw(); }
    void emitOver(float from, float to, bool includeEnd);
    void simulate(float dt);

    std::vector<Particle> live_;
    float time_ = 0;
    float owed_ = 0;  // fraction of a particle carried to the next frame
    bool emitting_ = false;
    bool played_ = false;
    bool finished_ = false;
    std::uint32_t rng_ = 1;
};

} // namespace qm
