/*
 * Runs a particle effect on the CPU. Play starts the clock and the random sequence; each Update
 * first ages and moves the live particles, then emits the bursts and the steady rate that fall
 * within the frame, and finally applies the stop action once emission has ended and the last
 * particle has died. When the engine is not watched, particles are only counted and aged, with the
 * same random draws, so lifetimes and the end of the effect do not depend on watching. The
 * particles method turns the live ones into sprites for drawing.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace qm {

namespace {

// One stream for the whole process: emitters without a seed of their own take the next value in
// the order they are played, so reseeding it makes that run repeatable.
std::mt19937_64& seedStream() {
    static std::mt19937_64 s(0x51554c4dULL);
    return s;
}

// Enough cycles in one frame for any sane duration; a huge frame time must
// not loop for ever.
constexpr int kMaxCyclesPerFrame = 8;

} // namespace

// Copies the settings only. Live particles, the clock and the playing state are left out, so a
// copy does not carry on the original's run.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Component(o), duration(o.duration), loop(o.loop), playOnAwake(o.playOnAwake), rate(o.rate),
      bursts(o.bursts), lifetimeMin(o.lifetimeMin), lifetimeMax(o.lifetimeMax), speedMin(o.speedMin),
      speedMax(o.speedMax), shape(o.shape), angle(o.angle), radius(o.radius), gravity(o.gravity),
      startSize(o.startSize), endSize(o.endSize), startColor(o.startColor), endColor(o.endColor), space(o.space),
      maxParticles(o.maxParticles), stopAction(o.stopAction), unscaledTime(o.unscaledTime), seed(o.seed) {}

void ParticleEmitter::seedEffects(std::uint64_t s) { seedStream().seed(s); }

float ParticleEmitter::draw() {
    // xorshift32: small, fast, and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::Play() {
    if (emitting_) return;
    std::uint32_t s = seed ? seed : static_cast<std::uint32_t>(seedStream()());
    // Xorshift never leaves zero, so a zero state would make every draw 0.
    rng_ = s ? s : 1;
    time_ = 0;
    owed_ = 0;
    emitting_ = true;
    played_ = true;
    finished_ = false;
}

void ParticleEmitter::Stop(bool clear) {
    // Without clear, live particles run out their lives, and Update applies the stop action after
    // the last one.
    emitting_ = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() { live_.clear(); }

void ParticleEmitter::OnEnable() {
    if (!playOnAwake) return;
    // Play returns at once while emitting, so the flag must drop first for a restart.
    emitting_ = false;
    Clear();
    Play();
}

void ParticleEmitter::OnDisable() {
    emitting_ = false;
    Clear();
}

void ParticleEmitter::Emit(int count) {
    if (!Engine::watched()) {
        // Nobody sees where they fly: only how long each lives, drawn from
        // the same place in the emitter's sequence as below.
        const int cap = std::clamp(maxParticles, 0, kParticleLimit);
        for (int n = 0; n < count && static_cast<int>(live_.size()) < cap; ++n) {
            // The discarded draws stand for direction, start point and speed. Any change to the
            // draws in the watched branch must be matched here, or lifetimes will differ between
            // the two.
            draw();
            draw();
            if (radius > 0) {
                draw();
                if (shape != EmitterShape::Sphere) draw();
            }
            draw();
            Particle p;
            p.lifetime = drawBetween(lifetimeMin, lifetimeMax);
            live_.push_back(p);
        }
        return;
    }
    Transform* t = transform();
    const bool world = space == SimulationSpace::World;
    const Vector3 scale = glm::abs(t->lossyScale());
    const float scaleFactor = std::max({scale.x, scale.y, scale.z});
    const int cap = std::clamp(maxParticles, 0, kParticleLimit);
    for (int n = 0; n < count && static_cast<int>(live_.size()) < cap; ++n) {
        // Direction: uniform over the cone's cap (or the whole sphere) around +Y.
        const float cosMax = shape == EmitterShape::Sphere ? -1.0f : std::cos(glm::radians(glm::clamp(angle, 0.0f, 180.0f)));
        // An even spread of the cosine gives an even spread over the cap's area. With angle 60,
        // cosMax is 0.5, and a draw of 0.5 gives 0.75, about 41 degrees off the axis.
        const float cosTheta = 1 - draw() * (1 - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = draw() * 6.2831853f;
        const Vector3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Vector3 from(0);
        if (radius > 0) {
            if (shape == EmitterShape::Sphere) {
                // The cube root spreads starts evenly through the volume; without it they would
                // crowd the centre.
                from = dir * radius * std::cbrt(draw());
            } else {
                // The square root does the same for a disc: a draw of 0.25 lands at half the
                // radius.
                const float r = radius * std::sqrt(draw()), a = draw() * 6.2831853f;
                from = Vector3(r * std::cos(a), 0, r * std::sin(a));
            }
        }
        Particle p;
        p.velocity = dir * drawBetween(speedMin, speedMax);
        p.lifetime = drawBetween(lifetimeMin, lifetimeMax);
        p.position = from;
        // World particles are fixed in the world at birth, so moving the emitter later does not
        // drag them along.
        if (world) {
            p.position = t->TransformPoint(from);
            p.velocity = t->TransformVector(p.velocity);
            p.scale = scaleFactor;
        }
        live_.push_back(p);
    }
}

void ParticleEmitter::emitOver(float from, float to, bool includeEnd) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && (b.time < to || (includeEnd && b.time <= to))) Emit(b.count);
    owed_ += std::clamp(rate, 0.0f, kRateLimit) * (to - from);
    const float whole = std::floor(owed_);
    // The fraction carries over: 1.5 owed emits 1 and keeps 0.5, and another 1.5 then emits 2.
    owed_ -= whole;
    // A long frame owes many particles; more than the cap could never live.
    Emit(static_cast<int>(std::min(whole, static_cast<float>(kParticleLimit))));
}

void ParticleEmitter::simulate(float dt) {
    if (!Engine::watched()) {
        for (Particle& p : live_) p.age += dt;
        std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
        return;
    }
    Vector3 pull(0, -gravity, 0);
    // Turned into the emitter's space so that gravity still pulls down in the world when the
    // emitter is rotated.
    if (space == SimulationSpace::Local) pull = transform()->InverseTransformVector(pull);
    for (Particle& p : live_) {
        p.age += dt;
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::Update() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Runs before emission, so new particles are first drawn at age 0.
    simulate(dt);
    if (emitting_) {
        const float cycle = duration > 0 ? duration : 0;
        float left = dt;
        for (int round = 0; emitting_ && round < kMaxCyclesPerFrame; ++round) {
            const float end = time_ + left;
            // A one-shot with zero duration ends here on its first Update, after firing its bursts
            // at time 0.
            if (!loop && end >= cycle) {
                emitOver(time_, cycle, true);
                time_ = cycle;
                emitting_ = false;
            } else if (loop && cycle > 0 && end >= cycle) {
                emitOver(time_, cycle, false);
                // With duration 1, time_ 0.9 and a frame of 0.3, this round covers 0.9 to 1 and
                // the next covers 0 to 0.2.
                left = end - cycle;
                time_ = 0;
                continue;
            } else {
                emitOver(time_, end, false);
                time_ = end;
            }
            break;
        }
    }
    // An emitter that was never played does not trigger its stop action, and finished_ holds it to
    // once per Play.
    if (played_ && !finished_ && !emitting_ && live_.empty()) {
        finished_ = true;
        if (stopAction == StopAction::Destroy) Destroy(gameObject());
        else if (stopAction == StopAction::Disable) gameObject()->SetActive(false);
    }
}

std::vector<ParticleSprite> ParticleEmitter::particles() const {
    std::vector<ParticleSprite> out;
    out.reserve(live_.size());
    const Transform* t = transform();
    const bool local = space == SimulationSpace::Local;
    float scaleNow = 1;
    // Local particles follow the emitter's present transform and scale, while world ones use the
    // scale stored at birth.
    if (local) {
        const Vector3 s = glm::abs(t->lossyScale());
        scaleNow = std::max({s.x, s.y, s.z});
    }
    for (const Particle& p : live_) {
        const float u = p.lifetime > 0 ? glm::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        ParticleSprite s;
        s.position = local ? t->TransformPoint(p.position) : p.position;
        s.size = glm::mix(startSize, endSize, u) * (local ? scaleNow : p.scale);
        s.color = glm::mix(startColor, endColor, u);
        out.push_back(s);
    }
    return out;
}

} // namespace qm
