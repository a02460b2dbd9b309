// The scene's sound manager on the null audio device: the click of the menus,
// the effect pool and its reuse rule, the music of each scene, the sound
// switch, and every named cue reaching its clip.
#include "sound/SoundManager.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Synth.h"

#include "scenes/SceneTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qm;
using Sounds = test::SceneTest;

// No clip is assigned here, so the manager must fill SFX_Button_Common itself by the end of its
// first frame. The length bounds keep the click audible but short.
TEST_F(Sounds, TheButtonClickPlaysThroughTheScenesManager) {
    auto* manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    frames(1);
    EXPECT_EQ(SoundManager::instance.get(), manager);
    ASSERT_NE(manager->SFX_Button_Common, nullptr);
    EXPECT_GT(manager->SFX_Button_Common->length(), 0.02f);
    EXPECT_LT(manager->SFX_Button_Common->length(), 0.2f);

    // Both clicks come in the same frame with none stepped between them, so a second click that
    // cut off the first would leave one voice instead of two.
    SoundManager::playButtonCommon();
    SoundManager::playButtonCommon();
    EXPECT_EQ(Audio::mixer().voiceCount(), 2);  // clicks overlap
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
}

TEST_F(Sounds, WithTheSoundOffNothingStarts) {
    // The switch is thrown before the manager exists, so its start-up has to read the setting and
    // bring the listener volume to 0 by itself.
    GS::setSound(false);
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    frames(1);
    SoundManager::playButtonCommon();
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    // The volume is static and outlives the test; left at 0 it would mute the tests that run after
    // this one in the same process.
    AudioListener::volume = 1.0f;
}

// The static call has to cope with a null instance, since a screen may hold a button and no
// manager.
TEST_F(Sounds, AScreenWithoutAManagerStaysSilent) {
    SoundManager::playButtonCommon();
    EXPECT_EQ(SoundManager::instance.get(), nullptr);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

// ---- the pool ----

class SoundPool : public test::SceneTest {
protected:
    void TearDown() override {
        // Tests on this fixture may end with the sound off, which leaves the shared listener
        // volume at 0.
        AudioListener::volume = 1.0f;
        test::SceneTest::TearDown();
    }

    // A manager whose scene supplies a pool of `size` sources: filled while
    // its object sleeps, as the scene kit does.
    SoundManager* makeManager(int size) {
        GameObject* o = GameObject::Create("SoundManager");
        // The object sleeps until the pool is filled. A manager that starts with an empty
        // sourceList makes its own 28 sources, and the indices the tests check would no longer
        // match `sources`.
        o->SetActive(false);
        auto* manager = o->AddComponent<SoundManager>();
        GameObject* pool = GameObject::Create("Pool");
        for (int i = 0; i < size; ++i) {
            AudioSource* s = pool->AddComponent<AudioSource>();
            s->playOnAwake = false;
            // Pushed in the same order as sourceList, so index i in listPlayedS means sources[i].
            sources.push_back(s);
            manager->sourceList.emplace_back(s);
        }
        o->SetActive(true);
        frames(1);
        return manager;
    }
    // Synthesised rather than read from a file, so each test picks the exact length and knows on
    // which frame a source falls free.
    static AudioClipRef clip(float seconds) { return synth::tone("effect", 440, seconds); }
    std::vector<bool> busy() const {
        std::vector<bool> b;
        for (AudioSource* s : sources) b.push_back(s->isPlaying());
        return b;
    }

    // Borrowed pointers: the sources belong to the pool object in the scene. Filled only by
    // makeManager, so it stays empty in tests that let the manager build its own pool.
    std::vector<AudioSource*> sources;
};

TEST_F(SoundPool, EachEffectTakesTheFirstFreeSourceAndIsRecorded) {
    SoundManager* m = makeManager(3);
    m->PlayFreeSource(clip(0.05f));
    m->PlayFreeSource(clip(2.0f));
    EXPECT_EQ(busy(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(m->listPlayedS, (std::vector<int>{0, 1}));

    frames(6);  // 0.1 s: the short one is over
    EXPECT_EQ(busy(), (std::vector<bool>{false, true, false}));
    m->PlayFreeSource(clip(2.0f));
    EXPECT_EQ(busy(), (std::vector<bool>{true, true, false}));
    // Source 0 appears twice because the list records plays, not distinct sources; its first entry
    // stays although that clip has ended.
    EXPECT_EQ(m->listPlayedS, (std::vector<int>{0, 1, 0}));

    // The list never outgrows the pool: its oldest entry makes room.
    m->PlayFreeSource(clip(2.0f));
    // With three entries for three sources the list is full: {0, 1, 0} drops its front 0, and
    // source 2, the only free one, is appended, giving {1, 0, 2}.
    EXPECT_EQ(m->listPlayedS, (std::vector<int>{1, 0, 2}));
}

// The set-up turns the record so that its front is not simply source 0. The first three plays give
// {0, 1, 2}; after 0.1 s source 0 is free again and takes the fourth, which drops the old 0 and
// appends a new one: {1, 2, 0}.
TEST_F(SoundPool, WithEverySourceBusyABurstGoesToTheSourceRecordedLongestAgo) {
    SoundManager* m = makeManager(3);
    // Source 1 starts first, then 2, then 0 after a pause: 1 is the oldest.
    m->PlayFreeSource(clip(0.05f));
    m->PlayFreeSource(clip(3.0f));
    m->PlayFreeSource(clip(3.0f));
    frames(6);
    m->PlayFreeSource(clip(3.0f));
    ASSERT_EQ(m->listPlayedS, (std::vector<int>{1, 2, 0}));
    // Three voices at this point, one on each source: the 0.05 s clip has ended and its place is
    // taken.
    const int before = Audio::mixer().voiceCount();

    for (int i = 0; i < 5; ++i) m->PlayFreeSource(clip(3.0f));
    // A play that falls back on a busy source is not recorded. If it were, the front would move on
    // and the burst would spread over the pool.
    EXPECT_EQ(m->listPlayedS, (std::vector<int>{1, 2, 0}));  // unchanged
    EXPECT_EQ(Audio::mixer().voiceCount(), before + 5);
    // All five sit on source 1: stopping the other two leaves them and its own.
    sources[0]->Stop();
    sources[2]->Stop();
    // Eight voices were running; stopping sources 0 and 2 takes one each, which leaves source 1's
    // own and the five of the burst. Had the burst been spread, the two stops would have taken
    // more.
    EXPECT_EQ(Audio::mixer().voiceCount(), 6);
}

// A disabled source is not busy, so a search that looked only at isPlaying would choose source 0
// and the effect would be lost.
TEST_F(SoundPool, ASwitchedOffSourceIsPassedOver) {
    SoundManager* m = makeManager(3);
    sources[0]->SetEnabled(false);
    m->PlayFreeSource(clip(1.0f));
    EXPECT_EQ(busy(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m->listPlayedS, (std::vector<int>{1}));
}

// A volume of 0 alone would not be enough: voices would still start unheard, hold their sources
// and fill the record. The voice count shows that the play is refused before it begins.
TEST_F(SoundPool, WithTheSoundOffNoSourceBecomesBusyAndNothingIsRecorded) {
    SoundManager* m = makeManager(3);
    m->setSoundOff();
    for (int i = 0; i < 4; ++i) m->PlayFreeSource(clip(1.0f));
    EXPECT_EQ(busy(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(m->listPlayedS.empty());
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

TEST_F(SoundPool, AManagerWithoutAScenePoolMakesItsOwnOfTwentyEight) {
    auto* m = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    frames(1);
    ASSERT_EQ(m->sourceList.size(), static_cast<size_t>(SoundManager::defaultPoolSize));
    // 31 plays with no frame between them, so none can end: the first 28 take sources 0 to 27 and
    // the last three pile onto source 0, the front of the record. That gives 31 voices but only 28
    // entries.
    for (int i = 0; i < SoundManager::defaultPoolSize + 3; ++i) m->PlayFreeSource(clip(2.0f));
    EXPECT_EQ(Audio::mixer().voiceCount(), SoundManager::defaultPoolSize + 3);
    EXPECT_EQ(m->listPlayedS.size(), static_cast<size_t>(SoundManager::defaultPoolSize));
    EXPECT_EQ(m->listPlayedS.front(), 0);
    EXPECT_EQ(m->listPlayedS.back(), SoundManager::defaultPoolSize - 1);
}

// ---- music and the switch ----

class SoundMusic : public SoundPool {
protected:
    // A scene called `scene` holding only a sound manager with two music
    // loops of a second each.
    SoundManager* openScene(const char* scene) {
        SceneManager::clear();
        // The builder runs when the scene loads and hands the manager back through `made`. It
        // supplies no pool, so the manager makes its own and the fixture's `sources` stays empty.
        SceneManager::registerScene(scene, [this] {
            GameObject* o = GameObject::Create("SoundManager");
            // Asleep until both loops are assigned, so the manager finds the one-second tones in
            // place when it starts its music.
            o->SetActive(false);
            made = o->AddComponent<SoundManager>();
            made->BGM_UI_mainmenu = synth::tone("BGM_UI_mainmenu", 330, 1.0f);
            made->BGM_Battle = synth::tone("BGM_Battle", 220, 1.0f);
            o->SetActive(true);
        });
        SceneManager::LoadScene(scene);
        frames(1);
        return made;
    }
    // An empty handle counts as not playing, so a check for silence holds whether the source is
    // idle or was never made.
    static bool playing(const Handle<AudioSource>& s) { return s && s->isPlaying(); }

    // Overwritten by each openScene; a test that opens two scenes must go on with the pointer from
    // the second call.
    SoundManager* made = nullptr;
};

struct SceneMusic {
    const char* scene;
    bool battle;
};
// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as SceneMusic;
// without it a failure prints the parameter as raw bytes.
void PrintTo(const SceneMusic& m, std::ostream* os) { *os << m.scene << (m.battle ? ": battle theme" : ": menu theme"); }

class SoundMusicByScene : public SoundMusic, public ::testing::WithParamInterface<SceneMusic> {};

TEST_P(SoundMusicByScene, EachSceneStartsItsOwnLoopingMusic) {
    SoundManager* m = openScene(GetParam().scene);
    EXPECT_EQ(SoundManager::instance.get(), m);
    EXPECT_EQ(playing(m->sourceBattle), GetParam().battle);
    EXPECT_EQ(playing(m->sourceMainMenu), !GetParam().battle);
    frames(150);  // 2.5 s, past the end of the one-second loop
    EXPECT_EQ(playing(m->sourceBattle), GetParam().battle);
    EXPECT_EQ(playing(m->sourceMainMenu), !GetParam().battle);
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
}

// Opened silent, the scene has no paused music to resume, so setSoundOn must pick the theme from
// the scene's name and start it, as well as restore the volume and store the setting.
TEST_P(SoundMusicByScene, SwitchingTheSoundOnStartsThatScenesMusic) {
    GS::setSound(false);
    SoundManager* m = openScene(GetParam().scene);
    EXPECT_FALSE(playing(m->sourceBattle));
    EXPECT_FALSE(playing(m->sourceMainMenu));
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);

    m->setSoundOn();
    EXPECT_EQ(playing(m->sourceBattle), GetParam().battle);
    EXPECT_EQ(playing(m->sourceMainMenu), !GetParam().battle);
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
    EXPECT_TRUE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt("isSoundOn"), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SoundMusicByScene,
                         ::testing::Values(SceneMusic{sceneName::play, true}, SceneMusic{sceneName::start, false},
                                           SceneMusic{sceneName::season, false},
                                           SceneMusic{sceneName::index, false}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The menu theme is not a fallback: an unlisted scene name gets neither loop.
TEST_F(SoundMusic, ASceneOfNoKnownNamePlaysNoMusic) {
    SoundManager* m = openScene("Workbench");
    EXPECT_FALSE(playing(m->sourceBattle));
    EXPECT_FALSE(playing(m->sourceMainMenu));
}

TEST_F(SoundMusic, SwitchingOffPausesTheMusicAndOnCarriesItOnFromThere) {
    SoundManager* m = openScene(sceneName::play);
    frames(30);
    // 30 frames are 0.5 s, so the position is well inside the one-second loop and clearly differs
    // from the 0 a restart would give.
    const float at = m->sourceBattle->time();
    EXPECT_GT(at, 0.4f);

    m->setSoundOff();
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    EXPECT_FALSE(GS::isSoundOn);
    EXPECT_EQ(Prefs::GetInt("isSoundOn"), 0);
    // Paused, not stopped, so the position survives: the 20 frames that follow must not move it.
    EXPECT_TRUE(m->sourceBattle->isPaused());
    frames(20);
    EXPECT_FLOAT_EQ(m->sourceBattle->time(), at);

    m->setSoundOn();
    EXPECT_TRUE(playing(m->sourceBattle));
    EXPECT_FLOAT_EQ(m->sourceBattle->time(), at);
    EXPECT_FALSE(playing(m->sourceMainMenu));
}

TEST_F(SoundMusic, TheSwitchOutlivesTheSceneAndTheNextSceneOpensSilent) {
    SoundManager* m = openScene(sceneName::start);
    m->setSoundOff();
    SoundManager* next = openScene(sceneName::season);
    EXPECT_FALSE(playing(next->sourceMainMenu));
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    next->p_Button_Common();
    // A paused voice still counts in the mixer, so zero shows two things: the new scene's click
    // was refused, and the first scene's paused music went away with its scene.
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

TEST_F(SoundMusic, PausingTheBattleMusicLeavesTheWinSoundPlaying) {
    SoundManager* m = openScene(sceneName::play);
    // Set after the scene has started, so the fanfare has a known 1.5 s and is still sounding when
    // checked 0.5 s later.
    m->SFX_bravo2 = synth::tone("SFX_bravo2", 660, 1.5f);
    m->pause_BGM_Battle();
    m->p_bravo2();
    EXPECT_FALSE(playing(m->sourceBattle));
    frames(30);
    EXPECT_EQ(Audio::mixer().voiceCount(), 2);  // the held music and the fanfare
    bool fanfare = false;
    // The count alone can't tell which voice is which, so the pool is searched for one that is
    // really playing; the held music sits on sourceBattle.
    for (const auto& s : m->sourceList) fanfare = fanfare || s->isPlaying();
    EXPECT_TRUE(fanfare);
}

// ---- every cue reaches its clip ----

// The clip a cue plays by the game's naming: "p_X" plays "SFX_X", but for the
// moved tree and the grove warden (her cues play her xiangjiaomei clips).
std::string clipForCue(std::string_view cue) {
    // Differs from the rule only in a capital: the rule would give SFX_moveBuffedItem, and clip
    // names are matched exactly.
    if (cue == "p_moveBuffedItem") return "SFX_MoveBuffedItem";
    if (cue == "p_suolaka_bullet_attack") return "SFX_xiangjiaomei_bullet_attack";
    if (cue == "p_suolaka_skill") return "SFX_xiangjiaomei_skill";
    // Dropping the two characters "p_" turns p_jinx_attack into SFX_jinx_attack.
    return "SFX_" + std::string(cue.substr(2));
}

struct CueCall {
    void (SoundManager::*operation)();
    const char* cue;
};

// Pairs each operation with its name by hand. The test below compares the table's size with
// cueNames(), so a cue added to the manager fails there until it has a row here.
const CueCall kCueCalls[] = {
    {&SoundManager::p_Button_Common, "p_Button_Common"},
    {&SoundManager::p_Battle_Touchon, "p_Battle_Touchon"},
    {&SoundManager::p_Battle_Touchoffp, "p_Battle_Touchoffp"},
    {&SoundManager::p_Battle_Herobuild, "p_Battle_Herobuild"},
    {&SoundManager::p_Battle_Herocancel, "p_Battle_Herocancel"},
    {&SoundManager::p_Battle_Herolvup, "p_Battle_Herolvup"},
    {&SoundManager::p_Battle_Itemclear, "p_Battle_Itemclear"},
    {&SoundManager::p_moveBuffedItem, "p_moveBuffedItem"},
    {&SoundManager::p_Battle_Monsterout, "p_Battle_Monsterout"},
    {&SoundManager::p_Battle_Monsterdeath, "p_Battle_Monsterdeath"},
    {&SoundManager::p_Battle_Teemohurt, "p_Battle_Teemohurt"},
    {&SoundManager::p_aixi_skill_wound, "p_aixi_skill_wound"},
    {&SoundManager::p_bravo2, "p_bravo2"},
    {&SoundManager::p_Battle_Targert, "p_Battle_Targert"},
    {&SoundManager::p_aixi_bullet_attack, "p_aixi_bullet_attack"},
    {&SoundManager::p_aixi_bullet_skill, "p_aixi_bullet_skill"},
    {&SoundManager::p_anni_bullet_attack, "p_anni_bullet_attack"},
    {&SoundManager::p_anni_bullet_skill, "p_anni_bullet_skill"},
    {&SoundManager::p_gailun_attack, "p_gailun_attack"},
    {&SoundManager::p_gailun_skill_wound, "p_gailun_skill_wound"},
    {&SoundManager::p_jinx_attack, "p_jinx_attack"},
    {&SoundManager::p_jinx_skill, "p_jinx_skill"},
    {&SoundManager::p_lakes_bullet_attack, "p_lakes_bullet_attack"},
    {&SoundManager::p_lakes_skill, "p_lakes_skill"},
    {&SoundManager::p_luckylady_bullet_attack, "p_luckylady_bullet_attack"},
    {&SoundManager::p_luckylady_bullet_skill, "p_luckylady_bullet_skill"},
    {&SoundManager::p_nunu_bullet_attack, "p_nunu_bullet_attack"},
    {&SoundManager::p_nunu_bullet_skill, "p_nunu_bullet_skill"},
    {&SoundManager::p_tower_01_bullet_attack, "p_tower_01_bullet_attack"},
    {&SoundManager::p_suolaka_bullet_attack, "p_suolaka_bullet_attack"},
    {&SoundManager::p_suolaka_skill, "p_suolaka_skill"},
};

TEST_F(SoundPool, EveryCueByOperationAndByNamePlaysExactlyItsOwnClip) {
    SoundManager* m = makeManager(SoundManager::defaultPoolSize);
    const auto stopAll = [&] {
        for (AudioSource* s : sources) s->Stop();
    };
    // Fills every clip field but `except`, or only `only`.
    const auto fill = [&](std::string_view only, bool onlyThat) {
        for (std::string_view name : SoundManager::clipNames()) {
            // Equal flags mean set. With onlyThat true just the named clip is filled; with it
            // false the named clip gives false == true's opposite, so it is cleared and every
            // other one is filled.
            const bool set = (name == only) == onlyThat;
            *m->clipField(name) = set ? synth::tone(std::string(name), 500, 0.5f) : nullptr;
        }
    };
    EXPECT_EQ(SoundManager::cueNames().size(), std::size(kCueCalls));
    for (const CueCall& call : kCueCalls) {
        SCOPED_TRACE(call.cue);
        const std::string clip = clipForCue(call.cue);
        // Guards against a name the manager has no field for; fill would skip it without a word
        // and the counts below would mislead.
        ASSERT_NE(m->clipField(clip), nullptr);
        for (int byName = 0; byName < 2; ++byName) {
            const auto sound = [&] {
                if (byName) SoundManager::play(call.cue);
                else (m->*call.operation)();
            };
            // Two halves of one proof: with only its own clip present the cue must sound, and with
            // every clip but its own it must stay silent. The first alone would miss a cue that
            // also plays a second clip.
            fill(clip, true);
            sound();
            EXPECT_EQ(Audio::mixer().voiceCount(), 1) << (byName ? "by name" : "by operation");
            stopAll();
            fill(clip, false);
            sound();
            EXPECT_EQ(Audio::mixer().voiceCount(), 0) << (byName ? "by name" : "by operation");
            stopAll();
        }
    }
    // The last fill left every clip but one in place, so an unknown name that fell through to some
    // other cue would be heard.
    SoundManager::play("p_no_such_cue");
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

// A cue played by name with a typo would be silent without a word: every
// name the game's code plays must be one the manager knows.
TEST(SoundCues, EveryCueTheGamePlaysByNameIsKnown) {
    namespace fs = std::filesystem;
    // Two levels above the fixtures folder. A trailing slash in QM_FIXTURES_DIR would use up one
    // parent_path() and point at the wrong folder.
    const fs::path source = fs::path(QM_FIXTURES_DIR).parent_path().parent_path() / "src";
    const std::vector<std::string_view> known = SoundManager::cueNames();
    // Takes everything up to the closing bracket and semicolon, across line breaks too, so a call
    // that chooses between two names has both checked. A name passed in a variable holds no
    // literal and goes unchecked.
    const std::regex call(R"(SoundManager::play\(([^;]*)\);)");
    // The xx delimiter is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string.
    const std::regex literal(R"xx("([^"]*)")xx");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        for (std::sregex_iterator c(code.begin(), code.end(), call), end; c != end; ++c) {
            // A named copy, because the inner iterator points into the string and a temporary
            // would be gone before the loop reads it.
            const std::string args = (*c)[1];
            for (std::sregex_iterator n(args.begin(), args.end(), literal); n != end; ++n) {
                const std::string cue = (*n)[1];
                ++seen;
                EXPECT_NE(std::find(known.begin(), known.end(), cue), known.end())
                    << cue << " in " << entry.path().filename();
            }
        }
    }
    EXPECT_GT(seen, 0);  // the scan found the battle's cues at all
}

} // namespace
