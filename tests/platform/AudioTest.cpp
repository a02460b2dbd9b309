// The mixer and the sources, heard through their sample values: ramps and
// constants make every mixed frame predictable.
#include "platform/Audio.h"
#include "platform/Log.h"

#include "platform/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Clips made below default to this same rate, so one clip frame feeds one output frame and the
// expected values need no interpolation unless a test picks another rate.
constexpr int kRate = 48000;

// A mono clip whose frame i holds (i + 1) / 100, so a mixed value names the
// frame it came from.
AudioClipRef ramp(int frames, int rate = kRate) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = (i + 1) / 100.f;
    return std::make_shared<AudioClip>("ramp", 1, rate, std::move(s));
}

// Samples are interleaved, so the buffer holds frames * channels values. Zero frames gives an
// empty clip, which the mixer is expected to refuse.
AudioClipRef constant(float value, int frames, int channels = 1, int rate = kRate) {
    return std::make_shared<AudioClip>("constant", channels, rate,
                                       std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Returns one block of interleaved stereo: frame i has its left sample at 2 * i and its right at 2
// * i + 1, so out[4] is the left side of frame 2. The mixer's position moves on, so a second call
// continues where the first stopped.
std::vector<float> mixFrames(Mixer& m, int frames) {
    std::vector<float> out(2 * frames, 123.f);  // junk that mix must overwrite
    m.mix(out.data(), frames);
    return out;
}

// Each test gets a fresh mixer, but the listener's volume and pause are static and outlive it.
// They are therefore put back both before and after a test, or one that ends with volume 0 would
// silence the next.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    void TearDown() override { SetUp(); }
    Mixer m{kRate};
};

TEST_F(MixerTest, MonoClipPlaysOnBothSidesFrameByFrame) {
    auto ch = m.openChannel();
    m.play(ch, ramp(4));
    // The block is two frames longer than the clip, so the tail must be written as zeros rather
    // than keep the junk value.
    auto out = mixFrames(m, 6);
    std::vector<float> expected = {0.01f, 0.01f, 0.02f, 0.02f, 0.03f, 0.03f, 0.04f, 0.04f, 0, 0, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "sample " << i;
}

TEST_F(MixerTest, StereoClipKeepsItsSides) {
    auto ch = m.openChannel();
    // Two interleaved frames, (0.25, -0.5) and (0.75, -1). All four values differ, so swapped or
    // averaged sides would show.
    m.play(ch, std::make_shared<AudioClip>("lr", 2, kRate, std::vector<float>{0.25f, -0.5f, 0.75f, -1.f}));
    auto out = mixFrames(m, 2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.75f);
    EXPECT_FLOAT_EQ(out[3], -1.f);
}

// A clip kept in 16 bits (as the effects read from files are) mixes as the
// same values in floats, interpolation between frames included, the scale
// reaching both ends.
TEST_F(MixerTest, SixteenBitClipMixesAsItsValues) {
    auto ch = m.openChannel();
    const auto clip = std::make_shared<AudioClip>("lr16", 2, kRate / 2,
                                                  std::vector<int16_t>{8192, -16384, 32767, -32767, 0, 3277});
    ASSERT_EQ(clip->frames(), 3);
    EXPECT_EQ(clip->bytes(), 6 * sizeof(int16_t));
    m.play(ch, clip);
    // Half the output rate: every other output frame falls halfway between two.
    const auto out = mixFrames(m, 6);
    // The divisor is 32767, so 32767 becomes exactly 1 and -32767 exactly -1.
    const float k = 1.f / 32767.f;
    // Each row is two output frames. Frames 0, 2 and 4 hit clip frames 0, 1 and 2; the odd ones
    // average their neighbours, such as (1 + 0) / 2 = 0.5 in frame 3. Frame 5 has no clip frame
    // after it and blends with silence, giving half of 3277.
    const std::vector<float> expected = {8192 * k,  -16384 * k, (8192 + 32767) * 0.5f * k, (-16384 - 32767) * 0.5f * k,
                                         1.f,       -1.f,       0.5f,                      (3277 - 32767) * 0.5f * k,
                                         0.f,       3277 * k,   0.f,                       3277 * 0.5f * k};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "sample " << i;
}

// Damaged music must not take the mix down with it: a streamed clip whose
// bytes decode to nothing plays silence for its stated length and ends,
// under a clip that still sounds.
TEST_F(MixerTest, AStreamedClipOfBytesThatAreNotVorbisPlaysSilenceForItsLength) {
    auto junk = std::make_shared<const std::vector<unsigned char>>(5000, static_cast<unsigned char>(0x4f));
    const AudioClipRef broken = std::make_shared<AudioClip>("broken", 2, kRate, 3000, junk);
    ASSERT_TRUE(broken->streamed());
    ASSERT_EQ(broken->frames(), 3000);
    Mixer m(kRate);
    const Mixer::VoiceId voice = m.play(m.openChannel(), broken);
    m.play(m.openChannel(), constant(0.25f, 4000));
    // The voice is 500 frames short of its stated 3000 here, and the next 600 carry it past the
    // end. The constant clip lasts 4000 frames, so it sounds throughout; comparing for exact
    // equality means the broken clip must add exactly nothing.
    const std::vector<float> out = mixFrames(m, 2500);
    for (float v : out) ASSERT_EQ(v, 0.25f);
    EXPECT_TRUE(m.voiceAlive(voice));
    mixFrames(m, 600);
    EXPECT_FALSE(m.voiceAlive(voice));
}

TEST_F(MixerTest, LoopingVoiceWrapsAroundAndKeepsPlaying) {
    auto ch = m.openChannel();
    auto v = m.play(ch, ramp(3), 1, true);
    // Seven frames are two whole passes of three plus one more, which leaves the voice about to
    // play frame 1.
    auto out = mixFrames(m, 7);
    const float expected[] = {0.01f, 0.02f, 0.03f, 0.01f, 0.02f, 0.03f, 0.01f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
    EXPECT_TRUE(m.voiceAlive(v));
    // Looping stays seamless across many blocks.
    m.advance(3 * 1000 + 1);  // from frame 1 to frame 2 of a later pass
    out = mixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.03f);
}

// The clip is stopped one frame short of its end, then drained in the middle of a block. The mix
// that uses up the last frame also retires the voice, with no further call needed before the
// counts drop.
TEST_F(MixerTest, OneShotEndsAfterItsLengthAndLeavesSilence) {
    auto ch = m.openChannel();
    auto v = m.play(ch, constant(0.5f, 100));
    mixFrames(m, 99);
    EXPECT_TRUE(m.voiceAlive(v));
    EXPECT_TRUE(m.channelHasVoices(ch));
    auto out = mixFrames(m, 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    for (int i = 2; i < 20; ++i) EXPECT_EQ(out[i], 0.f) << "sample " << i;
    EXPECT_FALSE(m.voiceAlive(v));
    EXPECT_FALSE(m.channelHasVoices(ch));
    EXPECT_EQ(m.voiceCount(), 0);
}

TEST_F(MixerTest, TurningLoopOffLetsTheVoiceFinishItsPass) {
    auto ch = m.openChannel();
    auto v = m.play(ch, ramp(4), 1, true);
    mixFrames(m, 6);  // into the second pass, at frame 2
    // Clearing the loop keeps the position: the voice neither stops at once nor gets another pass,
    // so just 0.03 and 0.04 remain.
    m.setVoiceLoop(v, false);
    auto out = mixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.03f);
    EXPECT_FLOAT_EQ(out[2], 0.04f);
    EXPECT_EQ(out[4], 0.f);
    EXPECT_FALSE(m.voiceAlive(v));
}

// A paused channel holds its position in both mix and advance. 1050 frames go by, far more than
// the clip's ten, and the next sample is still the fourth one.
TEST_F(MixerTest, PausedChannelIsSilentAndResumesWhereItStopped) {
    auto ch = m.openChannel();
    auto v = m.play(ch, ramp(10));
    mixFrames(m, 3);
    m.setChannelPaused(ch, true);
    auto out = mixFrames(m, 50);
    for (float s : out) EXPECT_EQ(s, 0.f);
    m.advance(1000);
    EXPECT_TRUE(m.voiceAlive(v));
    m.setChannelPaused(ch, false);
    out = mixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.04f);
}

// Voice, channel and listener volume each scale the sample: 0.8 * 0.5 * 0.5 * 0.5 = 0.1.
TEST_F(MixerTest, VolumesMultiply) {
    auto a = m.openChannel();
    m.setChannelVolume(a, 0.5f);
    m.play(a, constant(0.8f, 10), 0.5f);
    AudioListener::volume = 0.5f;
    auto out = mixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], 0.8f * 0.5f * 0.5f * 0.5f);
}

// Unlike a pause, zero volume still uses up the clip: ten silent frames end a ten-frame voice.
TEST_F(MixerTest, ListenerVolumeZeroSilencesButTimeStillPasses) {
    auto ch = m.openChannel();
    auto v = m.play(ch, constant(0.8f, 10));
    AudioListener::volume = 0;
    auto out = mixFrames(m, 10);
    for (float s : out) EXPECT_EQ(s, 0.f);
    EXPECT_FALSE(m.voiceAlive(v));
}

// The counterpart of zero volume: 100 frames pass over a five-frame clip without moving it, and it
// then starts from its first sample.
TEST_F(MixerTest, ListenerPauseHoldsEveryVoice) {
    auto ch = m.openChannel();
    auto v = m.play(ch, ramp(5));
    AudioListener::pause = true;
    mixFrames(m, 100);
    EXPECT_TRUE(m.voiceAlive(v));
    AudioListener::pause = false;
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.01f);
}

// Four frames are consumed unheard while muted, so the first audible one is the fifth, 0.05.
TEST_F(MixerTest, MutedChannelKeepsTime) {
    auto ch = m.openChannel();
    m.setChannelMute(ch, true);
    m.play(ch, ramp(10));
    EXPECT_EQ(mixFrames(m, 4)[0], 0.f);
    m.setChannelMute(ch, false);
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 0.05f);
}

TEST_F(MixerTest, LoudSumsAreClampedBothWays) {
    auto ch = m.openChannel();
    m.play(ch, constant(0.8f, 4));
    m.play(ch, constant(0.8f, 4));
    m.play(ch, constant(-0.9f, 2, 1));
    auto out = mixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.7f);
    EXPECT_FLOAT_EQ(out[4], 1.f);
    EXPECT_FLOAT_EQ(out[5], 1.f);

    // The first channel's clips are used up by now, so these two are heard alone and -1.4 is cut
    // to -1.
    auto low = m.openChannel();
    m.play(low, constant(-0.7f, 2));
    m.play(low, constant(-0.7f, 2));
    out = mixFrames(m, 1);
    EXPECT_FLOAT_EQ(out[0], -1.f);
    EXPECT_FLOAT_EQ(out[1], -1.f);
}

// The constants add up to 0.95 and the ramp lifts the first two frames to 0.96 and 0.97. The sums
// must come out unscaled, so a limiter that began to act below its ceiling would fail here.
TEST_F(MixerTest, TheLimiterLeavesSoundUnderItsCeilingUntouched) {
    m.setLimiter(true);
    auto ch = m.openChannel();
    m.play(ch, constant(0.45f, 100));
    m.play(ch, constant(0.5f, 100));
    m.play(ch, ramp(2));  // up to the ceiling itself, then gone
    const auto out = mixFrames(m, 3);
    EXPECT_FLOAT_EQ(out[0], 0.96f);
    EXPECT_FLOAT_EQ(out[2], 0.97f);
    EXPECT_FLOAT_EQ(out[4], 0.95f);
}

TEST_F(MixerTest, TheLimiterHoldsALoudPileUnderItsCeilingThenComesBack) {
    m.setLimiter(true);
    auto ch = m.openChannel();
    // Six loud voices for a tenth of a second, a quiet one going on after.
    for (int i = 0; i < 6; ++i) m.play(ch, constant(0.6f, kRate / 10));
    // The pile sums to 6 * 0.6 - 0.25 = 3.35, far over the ceiling. This voice lasts a full
    // second, so it is still sounding in both later parts of the test.
    m.play(ch, constant(-0.25f, kRate));
    auto out = mixFrames(m, kRate / 10);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, Mixer::limiterCeiling);
    EXPECT_GT(peak, 0.9f * Mixer::limiterCeiling);  // limited, not muted
    // The index is the left sample of the block's last frame, by which time the gain has settled.
    EXPECT_FLOAT_EQ(out[2 * (kRate / 10) - 2], Mixer::limiterCeiling);  // the pile's steady level

    // Right after the pile the quiet voice is still turned down, and comes
    // back to its own level within half a second, never past it.
    out = mixFrames(m, kRate / 2);
    // The samples are negative, so greater means quieter: the voice must start at less than half
    // its own level.
    EXPECT_GT(out[0], -0.25f * 0.5f);
    // Growing louder means falling towards -0.25, so no left sample may rise above the one before.
    // The small allowance is for rounding.
    for (size_t i = 2; i < out.size(); i += 2) ASSERT_LE(out[i], out[i - 2] + 1e-7f) << i;  // a steady fall back
    EXPECT_NEAR(out[out.size() - 2], -0.25f, 0.25f * 0.01f);

    // Switched off, loud sums are clamped as before.
    m.setLimiter(false);
    // With the quiet voice still under them the sum is 0.8 + 0.8 - 0.25 = 1.35, enough to need the
    // clamp.
    m.play(ch, constant(0.8f, 1));
    m.play(ch, constant(0.8f, 1));
    EXPECT_FLOAT_EQ(mixFrames(m, 1)[0], 1.f);
}

TEST_F(MixerTest, ClipsAtOtherRatesKeepTheirLengthInSeconds) {
    auto ch = m.openChannel();
    // Half a second at 44.1 kHz lasts 24000 output frames at 48 kHz.
    auto v = m.play(ch, constant(0.5f, 22050, 1, 44100));
    // The voice is checked ten frames before its end and ten after, at 23990 and 24010. That
    // leaves room for rounding in a step of 44100 / 48000 clip frames per output frame.
    m.advance(23990);
    EXPECT_TRUE(m.voiceAlive(v));
    EXPECT_NEAR(m.voiceTime(v), 0.5, 0.001);
    m.advance(20);
    EXPECT_FALSE(m.voiceAlive(v));

    // A 24 kHz ramp is stretched: output frames land halfway between samples.
    m.play(ch, ramp(4, 24000));
    // Each output frame moves half a clip frame, so the values go 0.01, halfway to 0.02, 0.02,
    // halfway to 0.03.
    auto out = mixFrames(m, 4);
    EXPECT_FLOAT_EQ(out[0], 0.01f);
    EXPECT_FLOAT_EQ(out[2], 0.015f);
    EXPECT_FLOAT_EQ(out[4], 0.02f);
    EXPECT_FLOAT_EQ(out[6], 0.025f);
}

TEST_F(MixerTest, StaleAndUnknownIdsDoNothing) {
    auto ch = m.openChannel();
    // Zero is the id for no voice. A null clip, a clip without frames and a channel that was not
    // opened are all refused this way.
    EXPECT_EQ(m.play(ch, nullptr), 0u);
    EXPECT_EQ(m.play(ch, constant(0.5f, 0)), 0u);
    EXPECT_EQ(m.play(ch + 100, constant(0.5f, 4)), 0u);
    auto v = m.play(ch, constant(0.5f, 4));
    // Closing a channel ends its voices, so v is stale from here on and the calls that take it
    // must have no effect.
    m.closeChannel(ch);
    EXPECT_FALSE(m.voiceAlive(v));
    m.setVoiceVolume(v, 1);
    m.stopVoice(v);
    EXPECT_EQ(mixFrames(m, 1)[0], 0.f);
    EXPECT_EQ(m.channelCount(), 0);
}

// The null output moves the mixer on from elapsed time, with no buffer to fill. One update of 1/60
// s is 800 frames, so the 4800-frame clip lasts six; the checks stand at five and seven to stay
// clear of rounding at the exact end.
TEST_F(MixerTest, NullOutputRunsTheClockWithTheFrameTime) {
    NullAudioOutput out(m);
    auto ch = m.openChannel();
    auto v = m.play(ch, constant(0.5f, kRate / 10));  // 0.1 s
    for (int i = 0; i < 5; ++i) out.update(1.0 / 60);  // 83 ms
    EXPECT_TRUE(m.voiceAlive(v));
    for (int i = 0; i < 2; ++i) out.update(1.0 / 60);  // 117 ms
    EXPECT_FALSE(m.voiceAlive(v));
}

// ---- sources on objects ----

class AudioSourceTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Sources play through one global mixer that outlives each test, so leftovers must go and
        // its rate must match kRate for frame counts to hold.
        Audio::mixer().clear();
        Audio::mixer().setOutputRate(kRate);
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        // The mixer is cleared last, so sound still going when the engine was torn down cannot
        // reach the next test.
        Audio::mixer().clear();
    }
    std::vector<float> mix(int frames) { return mixFrames(Audio::mixer(), frames); }
    // Each call makes a new object with its own source. The object owns the component, so tests
    // must not delete the pointer.
    AudioSource* source() { return GameObject::Create("Speaker")->AddComponent<AudioSource>(); }
};

// Play always starts over: four frames were used before the pause, yet the next sample is the
// first. Going on from the pause is left to UnPause.
TEST_F(AudioSourceTest, PlayRestartsTheClipEvenAfterPause) {
    AudioSource* s = source();
    s->setClip(ramp(10));
    s->Play();
    mix(4);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(mix(1)[0], 0.01f);
}

// The twenty frames mixed during the pause do not count. The fifth clip frame comes next, and
// time() then reads five frames in seconds.
TEST_F(AudioSourceTest, UnPauseContinues) {
    AudioSource* s = source();
    s->setClip(ramp(10));
    s->Play();
    mix(4);
    s->Pause();
    mix(20);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(mix(1)[0], 0.05f);
    EXPECT_NEAR(s->time(), 5.0 / kRate, 1e-7);
}

// A one-shot has its own scale, 0.4 * 0.5 = 0.2, and the source's volume applies on top of clip
// and one-shots alike. That makes 0.3 while all three sound and 0.2 from frame 4, when the clip
// has ended. After eight frames nothing is left.
TEST_F(AudioSourceTest, OneShotsOverlayTheClipAndCountAsPlaying) {
    AudioSource* s = source();
    s->setVolume(0.5f);
    s->setClip(constant(0.2f, 4));
    s->Play();
    s->PlayOneShot(constant(0.4f, 8), 0.5f);
    s->PlayOneShot(constant(0.4f, 8), 0.5f);
    auto out = mix(5);
    EXPECT_FLOAT_EQ(out[0], 0.5f * (0.2f + 0.2f + 0.2f));
    EXPECT_FLOAT_EQ(out[8], 0.5f * (0.2f + 0.2f));  // the clip ended, the one-shots go on
    EXPECT_TRUE(s->isPlaying());
    mix(3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsClipAndOneShots) {
    AudioSource* s = source();
    s->setClip(constant(0.2f, 100));
    // A looping clip would not end by itself, so the empty mixer below must be the work of Stop.
    s->setLoop(true);
    s->Play();
    s->PlayOneShot(constant(0.3f, 100));
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mix(1)[0], 0.f);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

// The clip has two frames, so the third output frame is the first sample again only if the loop
// reached the voice already playing.
TEST_F(AudioSourceTest, LoopSetWhilePlayingAppliesToThePlayingClip) {
    AudioSource* s = source();
    s->setClip(ramp(2));
    s->Play();
    s->setLoop(true);
    auto out = mix(3);
    EXPECT_FLOAT_EQ(out[4], 0.01f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    AudioSource* s = source();
    s->setClip(constant(0.5f, 10));
    s->setMute(true);
    s->Play();
    EXPECT_EQ(mix(1)[0], 0.f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    AudioSource* s = source();
    s->setClip(constant(0.5f, 10));
    // The source was added before it had a clip, so there was nothing to start then. Switching it
    // off and on again gives playOnAwake its chance; the first half relies on the flag being on by
    // default.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());

    AudioSource* quiet = source();
    quiet->playOnAwake = false;
    quiet->setClip(constant(0.5f, 10));
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    AudioSource* s = source();
    s->setClip(constant(0.5f, 1000));
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mix(1)[0], 0.f);
}

TEST_F(AudioSourceTest, PlayingOnAnInactiveObjectIsRefusedWithAWarning) {
    AudioSource* s = source();
    s->setClip(constant(0.5f, 10));
    s->gameObject()->SetActive(false);
    // Capture begins after the object is switched off, so the warning found must come from the two
    // refused calls.
    LogCapture log;
    s->Play();
    s->PlayOneShot(constant(0.5f, 10));
    EXPECT_TRUE(log.hasPrefix(LogLevel::Warning, "AudioSource: cannot play"));
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceGivesBackItsChannel) {
    // Counted before the source exists, so the test holds whether the channel is opened when the
    // component is added or at Play.
    const int before = Audio::mixer().channelCount();
    AudioSource* s = source();
    s->setClip(constant(0.5f, 1000));
    s->Play();
    EXPECT_EQ(Audio::mixer().channelCount(), before + 1);
    Destroy(s->gameObject());
    // Destroy takes effect at the end of the frame, so the channel and voice are not given back
    // until a step has run.
    Engine::step(Engine::kFixedStep);
    EXPECT_EQ(Audio::mixer().channelCount(), before);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

// Both failures return null but log differently: a missing sound is a warning, while a path
// leading out of the resources is refused as an error.
TEST_F(AudioSourceTest, LoadingWithoutADecoderOrFileSaysWhy) {
    LogCapture log;
    EXPECT_EQ(Audio::loadClip("sound/no-such-clip"), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Audio: no sound sound/no-such-clip"));
    EXPECT_EQ(Audio::loadClip("../outside"), nullptr);
    EXPECT_TRUE(log.hasPrefix(LogLevel::Error, "Resources: refused path"));
}

} // namespace
} // namespace qm
