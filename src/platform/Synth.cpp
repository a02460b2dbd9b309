/*
 * Renders notes to samples by running an oscillator through a one-pole low-pass, scaling by gain
 * and envelope, and adding the result into one mono buffer. Oscillator phase, noise state and
 * filter memory start afresh for each note, so notes do not affect each other until the final
 * clamp. The tone and noise helpers fill in a single note and pass it to the same renderer.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::synth {

float envelopeAt(const Envelope& e, float t, float duration) {
    if (t < 0 || t >= duration || duration <= 0) return 0;
    const float attack = std::max(e.attack, 0.f);
    const float decay = std::max(e.decay, 0.f);
    const float release = std::clamp(e.release, 0.f, duration);
    float level;
    // t is at least 0 here, so an attack of 0 skips this branch and never divides by zero; a decay
    // of 0 is skipped the same way.
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1 + (e.sustain - 1) * ((t - attack) / decay);
    else level = e.sustain;
    const float untilEnd = duration - t;
    // The release scales whatever level attack or decay has reached, so a note too short for its
    // stages still fades out without a jump.
    if (untilEnd < release) level *= untilEnd / release;
    return std::clamp(level, 0.f, 1.f);
}

namespace {

float oscillator(Wave wave, double phase, uint32_t& noise) {
    const double p = phase - std::floor(phase);  // 0..1 through one cycle
    switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Wave::Square: return p < 0.5 ? 1.f : -1.f;
    case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw: return static_cast<float>(2 * p - 1);
    case Wave::Noise:
        // xorshift32: cheap, and the same pattern for the same seed.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.f - 1.f;
    }
    return 0;
}

} // namespace

AudioClipRef render(std::string name, const std::vector<Note>& notes, int frequency) {
    frequency = std::max(frequency, 1);
    float end = 0;
    for (const Note& n : notes) end = std::max(end, n.start + n.duration);
    std::vector<float> samples(static_cast<size_t>(std::ceil(end * frequency)), 0.f);

    for (const Note& n : notes) {
        if (n.duration <= 0) continue;
        const int64_t first = static_cast<int64_t>(std::max(n.start, 0.f) * frequency);
        const int64_t count = static_cast<int64_t>(n.duration * frequency);
        const double f0 = std::max(n.frequency, 0.f);
        const double f1 = n.endFrequency > 0 ? n.endFrequency : f0;
        // One-pole low-pass: y += a (x - y), a from the cut-off.
        const float a = n.lowpass > 0
                            ? static_cast<float>(1 - std::exp(-2 * std::numbers::pi * n.lowpass / frequency))
                            : 1.f;
        // Xorshift maps 0 to 0 for good, so a zero seed becomes 1.
        uint32_t noise = n.seed ? n.seed : 1;
        double phase = 0;
        float filtered = 0;
        for (int64_t i = 0; i < count && first + i < static_cast<int64_t>(samples.size()); ++i) {
            const float t = static_cast<float>(i) / frequency;
            const float x = oscillator(n.wave, phase, noise);
            filtered += a * (x - filtered);
            samples[static_cast<size_t>(first + i)] += filtered * n.gain * envelopeAt(n.envelope, t, n.duration);
            // Glides are exponential, so they sound even across octaves.
            const double u = static_cast<double>(i) / std::max<int64_t>(count - 1, 1);
            // From 220 to 880 Hz the midpoint is 440, one octave from either end, where a straight
            // line would give 550. A frequency of 0 has no usable ratio, so that glide is linear.
            const double f = (f0 > 0 && f1 > 0) ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
            // Adding up the phase, instead of computing it from t, keeps the wave unbroken while f
            // changes.
            phase += f / frequency;
        }
    }
    for (float& s : samples) s = std::clamp(s, -1.f, 1.f);
    return std::make_shared<AudioClip>(std::move(name), 1, frequency, std::move(samples));
}

AudioClipRef tone(std::string name, float frequency, float seconds, Wave wave, float gain) {
    Note n;
    n.wave = wave;
    n.frequency = frequency;
    n.duration = seconds;
    n.gain = gain;
    // Short tones get a shorter fade: 0.04 s gives a release of 0.01 s instead of 0.02.
    n.envelope = {0.005f, 0.f, 1.f, std::min(0.02f, seconds / 4)};
    return render(std::move(name), {n});
}

AudioClipRef noiseBurst(std::string name, float seconds, float lowpass, float gain) {
    Note n;
    n.wave = Wave::Noise;
    n.duration = seconds;
    n.gain = gain;
    n.lowpass = lowpass;
    n.envelope = {0.002f, seconds * 0.3f, 0.3f, seconds * 0.6f};
    return render(std::move(name), {n});
}

} // namespace qm::synth
