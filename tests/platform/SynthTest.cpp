// Sounds made from code: their shape over time, their pitch and that they
// come out the same every run.
#include "platform/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::synth {
namespace {

TEST(Envelope, RisesDecaysHoldsAndReleasesToSilence) {
    Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    const float d = 1.0f;
    EXPECT_FLOAT_EQ(envelopeAt(e, 0, d), 0);
    // Halfway up the 0.1 s rise. Likewise 0.15 s is halfway down from 1 to the held 0.5, and 0.9 s
    // is halfway through the 0.2 s release, which leaves 0.25.
    EXPECT_FLOAT_EQ(envelopeAt(e, 0.05f, d), 0.5f);
    EXPECT_NEAR(envelopeAt(e, 0.1f, d), 1.0f, 1e-5);
    EXPECT_NEAR(envelopeAt(e, 0.15f, d), 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(envelopeAt(e, 0.5f, d), 0.5f);
    EXPECT_NEAR(envelopeAt(e, 0.9f, d), 0.25f, 1e-5);
    EXPECT_EQ(envelopeAt(e, 1.0f, d), 0);
    EXPECT_EQ(envelopeAt(e, -0.1f, d), 0);
}

TEST(Envelope, ReleaseLongerThanTheNoteFitsInsideIt) {
    Envelope e{0, 0, 1, 5};
    // A 5 s release is cut to the 1 s the note lasts, so the level falls from 1 to 0 over the
    // whole note and stands at 0.5 in the middle.
    EXPECT_NEAR(envelopeAt(e, 0.5f, 1), 0.5f, 1e-5);
    EXPECT_LE(envelopeAt(e, 0.999f, 1), 0.01f);
}

TEST(Synth, ClipLastsUntilItsLastNoteEnds) {
    Note a;
    a.duration = 0.1f;
    Note b;
    b.start = 0.25f;
    b.duration = 0.05f;
    AudioClipRef clip = render("two", {a, b}, 1000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 1000);
    // The last note ends at 0.25 + 0.05 = 0.3 s, which is 300 frames at 1000 a second.
    EXPECT_EQ(clip->frames(), 300);
    // Silence between the notes.
    for (int i = 110; i < 240; ++i) EXPECT_EQ(clip->data()[i], 0.f) << i;
}

int zeroCrossings(const std::vector<float>& s) {
    int n = 0;
    // Zero counts as positive, so a sample resting on 0 between a negative and a positive one adds
    // one crossing and not two.
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(Synth, ToneHasItsPitch) {
    AudioClipRef clip = tone("a4", 440, 0.5f);
    EXPECT_NEAR(clip->length(), 0.5f, 0.001f);
    // Two crossings per cycle: 440 cycles a second for half a second.
    EXPECT_NEAR(zeroCrossings(clip->data()), 440, 4);
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(Synth, GlideEndsAtItsEndFrequency) {
    Note n;
    n.wave = Wave::Square;
    n.frequency = 200;
    n.endFrequency = 800;
    n.duration = 1;
    n.envelope = {0, 0, 1, 0};
    AudioClipRef clip = render("glide", {n}, 48000);
    const auto& s = clip->data();
    std::vector<float> head(s.begin(), s.begin() + 4800), tail(s.end() - 4800, s.end());
    // A tenth of a second at each end: about 21 and 75 cycles.
    EXPECT_NEAR(zeroCrossings(head) / 2.0, 21.5, 2);
    // The figures fit a pitch that rises by equal ratios, 200 * 4^t: the last tenth then holds
    // about 74.7 cycles and the first about 21.5.
    EXPECT_NEAR(zeroCrossings(tail) / 2.0, 74.7, 3);
}

TEST(Synth, NoiseIsTheSameForTheSameSeedAndLowPassDarkensIt) {
    Note n;
    n.wave = Wave::Noise;
    n.duration = 0.2f;
    n.envelope = {0, 0, 1, 0};
    auto a = render("a", {n})->data();
    auto b = render("b", {n})->data();
    EXPECT_EQ(a, b);
    n.seed = 7;
    EXPECT_NE(render("c", {n})->data(), a);

    n.lowpass = 300;
    auto dark = render("dark", {n})->data();
    EXPECT_LT(zeroCrossings(dark) * 4, zeroCrossings(a));
}

TEST(Synth, LoudChordsAreClamped) {
    Note n;
    n.wave = Wave::Square;
    n.gain = 0.9f;
    n.envelope = {0, 0, 1, 0};
    AudioClipRef clip = render("loud", {n, n, n});
    float peak = 0;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    // Three equal square waves of 0.9 add up to 2.7, which is held at full scale.
    EXPECT_FLOAT_EQ(peak, 1.f);
}

TEST(Synth, NoiseBurstFadesOut) {
    AudioClipRef clip = noiseBurst("hit", 0.3f, 2000);
    const auto& s = clip->data();
    auto energy = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += s[i] * s[i];
        return e;
    };
    const size_t n = s.size();
    // Compares sums of squares, so the sign of the noise does not matter: the first quarter has to
    // carry more than four times the last.
    EXPECT_GT(energy(0, n / 4), 4 * energy(3 * n / 4, n));
    EXPECT_GT(energy(0, n / 4), 0);
}

} // namespace
} // namespace qm::synth
