#pragma once
// Sound effects made from code: a few oscillators and noise shaped by an
// envelope, mixed into one mono clip. The game's clicks, chimes, thumps and
// whooshes are described as short lists of notes instead of shipped files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace qm::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is the level held between.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// Loudness of a note `t` seconds after it started, for a note lasting
// `duration` seconds (its release ends exactly at the end). 0 outside it.
float envelopeAt(const Envelope& envelope, float t, float duration);

struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440;   // Hz at the start
    float endFrequency = 0;  // Hz at the end, gliding; 0 holds the start frequency
    float start = 0;         // seconds into the clip
    float duration = 0.2f;
    float gain = 0.5f;
    Envelope envelope;
    float lowpass = 0;       // cut-off of a gentle low-pass in Hz; 0 leaves it open
    uint32_t seed = 1;       // noise pattern, so a clip sounds the same every run
};

// Mixes the notes into a mono clip just long enough to hold them all,
// clamped to [-1, 1].
AudioClipRef render(std::string name, const std::vector<Note>& notes, int frequency = 44100);

// One held tone.
AudioClipRef tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine, float gain = 0.5f);
// A burst of noise, darker with a lower cut-off (0: bright white noise).
AudioClipRef noiseBurst(std::string name, float seconds, float lowpass = 0, float gain = 0.5f);

} // namespace qm::synth
