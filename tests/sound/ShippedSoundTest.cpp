// The shipped music and effects, listened to by measurement: each decodes,
// sounds, stays clear of clipping, the music loops join without a click, a
// whole pool of effects at once stays clean through the game's mixer, and
// the scene kit hands every clip to the scene's manager.
#include "UniqueName.h"
#include "sound/SoundManager.h"

#include "core/Names.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include "scenes/SceneTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace qm;

// What "clean" means for a shipped clip: no sample beyond this (about
// -0.1 dBFS: the encoder's ripple on a levelled clip stays well below).
constexpr float kClipLimit = 0.99f;
// Non-silent: a whole clip's RMS above -40 dBFS.
constexpr double kQuietest = 0.01;

struct Levels {
    double rms = 0;
    float peak = 0;
};

Levels levels(const AudioClip& clip) {
    Levels l;
    double sum = 0;
    const size_t n = clip.sampleCount();
    for (size_t i = 0; i < n; ++i) {
        const float v = clip.sample(i);
        sum += static_cast<double>(v) * v;
        l.peak = std::max(l.peak, std::fabs(v));
    }
    l.rms = n == 0 ? 0 : std::sqrt(sum / static_cast<double>(n));
    return l;
}

std::string effectPath(std::string_view name) { return "Sound/Effects/" + std::string(name); }

TEST(ShippedSound, EveryEffectDecodesSoundsAndStaysUnderTheLimit) {
    LogCapture log;
    for (std::string_view name : SoundManager::clipNames()) {
        SCOPED_TRACE(std::string(name));
        const AudioClipRef clip = Audio::loadClip(effectPath(name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        // Short: a busy battle plays many, and a short clip frees its source.
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 2.5f);
        const Levels l = levels(*clip);
        EXPECT_GT(l.rms, kQuietest);
        EXPECT_LE(l.peak, kClipLimit);
    }
    EXPECT_TRUE(log.lines().empty());
}

// An effect the game loads is kept in 16 bits, half the memory of its
// floats, and says so in its size; each sample is the decoded float's to
// the nearest step.
TEST(ShippedSound, AnEffectIsKeptInSixteenBitsAsCloseAsTheyGo) {
    const std::string file = std::string(QM_DEFAULT_ASSETS_DIR) + "/Sound/Effects/SFX_bravo2.ogg";
    const AudioClipRef kept = Audio::loadClip("Sound/Effects/SFX_bravo2");
    const AudioClipRef floats = Audio::decodeVorbis(file);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(floats, nullptr);
    EXPECT_TRUE(kept->data().empty());
    ASSERT_EQ(kept->data16().size(), floats->data().size());
    EXPECT_EQ(kept->frames(), floats->frames());
    EXPECT_EQ(kept->bytes() * 2, floats->bytes());
    float worst = 0;
    for (size_t i = 0; i < floats->data().size(); ++i)
        worst = std::max(worst, std::fabs(kept->sample(i) - floats->data()[i]));
    EXPECT_LE(worst, 0.5f / 32767.f + 1e-7f);
}

class ShippedMusic : public ::testing::TestWithParam<const char*> {};

std::string musicFile(std::string_view name) {
    return std::string(QM_DEFAULT_ASSETS_DIR) + "/Sound/Music/" + std::string(name) + ".ogg";
}

TEST_P(ShippedMusic, TheLoopIsLongSoundsAndJoinsItsStartWithoutAClick) {
    // Listened to whole, decoded: the game itself streams it.
    const AudioClipRef clip = Audio::decodeVorbis(musicFile(GetParam()));
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->length(), 60.0f);
    const Levels l = levels(*clip);
    EXPECT_GT(l.rms, kQuietest);
    EXPECT_LE(l.peak, kClipLimit);

    // The join: played around, the last frame runs into the first. Neither
    // the step there nor its bend (the second difference, which a seam in
    // the slope shows as well) may be bigger than what the music does
    // anyway: the 99.9th percentile of its own steps and bends.
    const std::vector<float>& s = clip->data();
    const int64_t frames = clip->frames();
    const auto at = [&](int64_t i, int ch) { return s[2 * ((i % frames + frames) % frames) + ch]; };
    const auto percentile999 = [](std::vector<float> v) {
        auto it = v.begin() + static_cast<std::ptrdiff_t>(v.size() * 999 / 1000);
        std::nth_element(v.begin(), it, v.end());
        return *it;
    };
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float> steps, bends;
        steps.reserve(static_cast<size_t>(frames));
        bends.reserve(static_cast<size_t>(frames));
        for (int64_t i = 1; i + 1 < frames; ++i) {
            steps.push_back(std::fabs(at(i, ch) - at(i - 1, ch)));
            bends.push_back(std::fabs(at(i + 1, ch) - 2 * at(i, ch) + at(i - 1, ch)));
        }
        EXPECT_LE(std::fabs(at(0, ch) - at(-1, ch)), percentile999(steps)) << "channel " << ch;
        for (int64_t i : {int64_t{0}, int64_t{-1}})
            EXPECT_LE(std::fabs(at(i + 1, ch) - 2 * at(i, ch) + at(i - 1, ch)), percentile999(bends))
                << "channel " << ch << " around " << i;
    }
}

TEST_P(ShippedMusic, TheSceneLoadsItCompressedAndAsLongAsTheDecodedFile) {
    const AudioClipRef streamed = Audio::loadClip(std::string("Sound/Music/") + GetParam());
    const AudioClipRef decoded = Audio::decodeVorbis(musicFile(GetParam()));
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(streamed->streamed());
    EXPECT_EQ(streamed->name(), GetParam());
    EXPECT_EQ(streamed->frames(), decoded->frames());
    EXPECT_EQ(streamed->channels(), decoded->channels());
    EXPECT_EQ(streamed->frequency(), decoded->frequency());
    // The file's bytes and nothing decoded: a small part of the whole clip.
    EXPECT_EQ(streamed->bytes(), std::filesystem::file_size(musicFile(GetParam())));
    EXPECT_LT(streamed->bytes() * 10, decoded->bytes());
}

INSTANTIATE_TEST_SUITE_P(Loops, ShippedMusic, ::testing::Values("BGM_UI_mainmenu", "BGM_Battle"),
                         [](const auto& info) { return std::string(info.param); });

// A streamed clip played round and round through a mixer at the clip's own
// rate (so one mixed frame is one clip frame, no blending between frames)
// gives exactly the file's decoded frames, lap after lap, also after the
// voice moved on silently (the null device, a muted source) to somewhere
// the decoder must seek to.
struct StreamCase {
    const char* name;
    std::string file;
    double skipSeconds;  // moved on silently first; negative counts from the end
    double hearLaps;     // then heard for this many laps of the clip
};

class StreamedClip : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedClip, PlaysTheDecodedFramesExactlyRoundTheLoop) {
    const StreamCase& c = GetParam();
    const std::string file = std::string(QM_DEFAULT_ASSETS_DIR) + c.file;
    const AudioClipRef decoded = Audio::decodeVorbis(file);
    const AudioClipRef streamed = Audio::streamVorbis(file);
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(streamed, nullptr);
    ASSERT_TRUE(streamed->streamed());
    ASSERT_EQ(streamed->frames(), decoded->frames());
    const int64_t frames = decoded->frames();
    const int nch = decoded->channels();

    AudioListener::volume = 1;
    AudioListener::pause = false;
    Mixer m(decoded->frequency());
    const Mixer::VoiceId voice = m.play(m.openChannel(), streamed, 1, true);
    ASSERT_NE(voice, 0u);
    const int64_t skip = static_cast<int64_t>(c.skipSeconds * decoded->frequency()) + (c.skipSeconds < 0 ? frames : 0);
    m.advance(static_cast<int>(skip));

    const int64_t heard = static_cast<int64_t>(c.hearLaps * static_cast<double>(frames));
    std::vector<float> block(2 * 1024);
    int64_t wrong = 0, firstWrong = -1;
    for (int64_t done = 0; done < heard; done += 1024) {
        const int n = static_cast<int>(std::min<int64_t>(1024, heard - done));
        m.mix(block.data(), n);
        for (int i = 0; i < n; ++i) {
            const int64_t at = (skip + done + i) % frames;
            const float* want = &decoded->data()[static_cast<size_t>(at * nch)];
            if (block[2 * i] != want[0] || block[2 * i + 1] != want[nch - 1]) {
                if (firstWrong < 0) firstWrong = done + i;
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first wrong frame heard: " << firstWrong << " of a " << frames << "-frame clip";
    EXPECT_TRUE(m.voiceAlive(voice));
}

INSTANTIATE_TEST_SUITE_P(
    ShippedSound, StreamedClip,
    ::testing::Values(StreamCase{"MusicFromTheStartPastTheJoin", "/Sound/Music/BGM_Battle.ogg", 0, 1.05},
                      StreamCase{"MusicFromHalfwayAfterASilentStretch", "/Sound/Music/BGM_UI_mainmenu.ogg", 30, 0.1},
                      StreamCase{"MusicSilentlyToJustBeforeTheJoin", "/Sound/Music/BGM_UI_mainmenu.ogg", -0.2, 0.05},
                      StreamCase{"AShortEffectManyLaps", "/Sound/Effects/SFX_bravo2.ogg", 0, 4.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedSound, AllOfItFitsInThreeMegabytes) {
    uintmax_t bytes = 0;
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(QM_DEFAULT_ASSETS_DIR) + "/Sound"))
        if (e.is_regular_file()) {
            bytes += e.file_size();
            ++files;
        }
    EXPECT_GT(files, 0);
    EXPECT_LE(bytes, 3u * 1024 * 1024);
}

// Every effect of the game at once, each one played from its start on a
// source of its own: the mixer's limiter keeps the sum under its ceiling,
// where a plain sum would clip hard.
TEST(ShippedSound, AWholePoolOfEffectsAtOnceDoesNotClip) {
    std::vector<AudioClipRef> clips;
    for (std::string_view name : SoundManager::clipNames()) clips.push_back(Audio::loadClip(effectPath(name)));
    // The loudest 28 by RMS.
    std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return levels(*a).rms > levels(*b).rms; });
    clips.resize(SoundManager::defaultPoolSize);

    const auto loudest = [&](Mixer& m) {
        for (const AudioClipRef& c : clips) m.play(m.openChannel(), c);
        std::vector<float> block(2 * 1024);
        float peak = 0;
        int atFullScale = 0;
        for (int b = 0; b < 48000 * 3 / 1024; ++b) {
            m.mix(block.data(), 1024);
            for (float v : block) {
                peak = std::max(peak, std::fabs(v));
                atFullScale += std::fabs(v) >= 1.0f;
            }
        }
        return std::pair{peak, atFullScale};
    };
    Mixer plain(48000);
    EXPECT_GT(loudest(plain).second, 0);  // the plain sum does clip
    Mixer game(48000);
    game.setLimiter(true);
    const auto [peak, atFullScale] = loudest(game);
    EXPECT_LE(peak, Mixer::limiterCeiling + 1e-6f);
    EXPECT_EQ(atFullScale, 0);
    // The game's own mixer is the limited one.
    EXPECT_TRUE(Audio::mixer().limiter());
}

using SceneSounds = test::SceneTest;

TEST_F(SceneSounds, EverySceneManagerGetsEveryShippedClip) {
    LogCapture log;
    open(sceneName::start);
    SoundManager* m = SoundManager::instance.get();
    ASSERT_NE(m, nullptr);
    for (std::string_view name : SoundManager::clipNames()) {
        SCOPED_TRACE(std::string(name));
        const AudioClipRef* clip = m->clipField(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(*clip, nullptr);
        EXPECT_EQ((*clip)->name(), name);  // the shipped file, not a stand-in
    }
    ASSERT_NE(m->BGM_UI_mainmenu, nullptr);
    EXPECT_EQ(m->BGM_UI_mainmenu->name(), "BGM_UI_mainmenu");
    EXPECT_TRUE(m->sourceMainMenu->isPlaying());
    EXPECT_EQ(m->sourceMainMenu->clip(), m->BGM_UI_mainmenu);
    EXPECT_FALSE(log.hasPrefix(LogLevel::Warning, "Audio:"));
}

TEST_F(SceneSounds, TheBattleSceneManagerPlaysTheBattleTheme) {
    open(sceneName::play);
    SoundManager* m = SoundManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->BGM_Battle, nullptr);
    EXPECT_EQ(m->BGM_Battle->name(), "BGM_Battle");
    EXPECT_TRUE(m->sourceBattle->isPlaying());
    EXPECT_FALSE(m->sourceMainMenu->isPlaying());
    ASSERT_NE(m->SFX_Battle_Monsterout, nullptr);
}

TEST(ShippedSound, AFileThatIsNotVorbisIsRefusedWithAWarning) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("qm_not_vorbis-" + qmtest::uniqueSuffix() + ".ogg");
    std::ofstream(file) << "this is not an Ogg Vorbis stream";
    LogCapture log;
    EXPECT_EQ(Audio::decodeVorbis(file.string()), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Audio: cannot read " + file.string() + ": not an Ogg Vorbis file"));
    std::filesystem::remove(file);
}

} // namespace

namespace {

// The same clip read two ways holds the same samples, or is missing both ways.
void expectSameClip(const AudioClipRef& a, const AudioClipRef& b, const std::string& what) {
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a) return;
    EXPECT_EQ(a->name(), b->name()) << what;
    EXPECT_EQ(a->channels(), b->channels()) << what;
    EXPECT_EQ(a->frequency(), b->frequency()) << what;
    EXPECT_EQ(a->frames(), b->frames()) << what;
    EXPECT_EQ(a->streamed(), b->streamed()) << what;
    EXPECT_EQ(a->data16(), b->data16()) << what;
}

TEST(ShippedSound, ClipsReadTogetherAreTheClipsReadOneByOneInTheOrderAsked) {
    // Every effect twice over (more clips than cores), the music between
    // them, and paths with nothing behind them.
    std::vector<std::string> paths{"Sound/Music/BGM_UI_mainmenu", "Sound/Effects/no-such-clip"};
    for (int round = 0; round < 2; ++round)
        for (std::string_view name : SoundManager::clipNames()) paths.push_back(effectPath(name));
    paths.push_back("Sound/Effects/another-missing-clip");
    LogCapture together;
    const std::vector<AudioClipRef> clips = Audio::loadClips(paths);
    ASSERT_EQ(clips.size(), paths.size());
    LogCapture oneByOne;
    for (size_t i = 0; i < paths.size(); ++i) expectSameClip(clips[i], Audio::loadClip(paths[i]), paths[i]);
    EXPECT_NE(clips[0], nullptr);
    EXPECT_TRUE(clips[0] && clips[0]->streamed());
    EXPECT_EQ(clips[1], nullptr);
    // The same lines in the same order; the one-by-one capture also saw
    // the first one's.
    std::vector<std::string> a, b;
    for (size_t i = 0; i < together.lines().size() - oneByOne.lines().size(); ++i)
        a.push_back(together.lines()[i].text);
    for (const LogLine& l : oneByOne.lines()) b.push_back(l.text);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, (std::vector<std::string>{"Audio: no sound Sound/Effects/no-such-clip",
                                           "Audio: no sound Sound/Effects/another-missing-clip"}));
}

TEST(ShippedSound, AClipThatCannotBeReadAmongOthersIsLoggedInItsPlace) {
    const std::string saved = Resources::root();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qm-clips-" + qmtest::uniqueSuffix());
    std::filesystem::create_directories(root / "Sound");
    for (const char* name : {"SFX_bravo2", "SFX_Button_Common"})
        std::filesystem::copy_file(std::filesystem::path(QM_DEFAULT_ASSETS_DIR) / "Sound/Effects" / (std::string(name) + ".ogg"),
                                   root / "Sound" / (std::string(name) + ".ogg"));
    std::ofstream(root / "Sound/broken.ogg") << "this is not an Ogg Vorbis stream";
    std::ofstream(root / "Sound/cut.ogg") << "OggS";
    Resources::setRoot(root.string());
    LogCapture log;
    const std::vector<AudioClipRef> clips =
        Audio::loadClips({"Sound/SFX_bravo2", "Sound/broken", "Sound/SFX_Button_Common", "Sound/cut", "Sound/missing"});
    Resources::setRoot(saved);
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_NE(clips[0], nullptr);
    EXPECT_EQ(clips[1], nullptr);
    EXPECT_NE(clips[2], nullptr);
    EXPECT_EQ(clips[3], nullptr);
    EXPECT_EQ(clips[4], nullptr);
    std::vector<std::string> lines;
    for (const LogLine& l : log.lines()) lines.push_back(l.text);
    const std::string dir = (root / "Sound").string();
    EXPECT_EQ(lines, (std::vector<std::string>{"Audio: cannot read " + dir + "/broken.ogg: not an Ogg Vorbis file",
                                               "Audio: cannot read " + dir + "/cut.ogg: not an Ogg Vorbis file",
                                               "Audio: no sound Sound/missing"}));
    std::filesystem::remove_all(root);
}

} // namespace
