// The phone build downloads its sounds after the first frame: a scene that
// opens before they are here plays nothing and says nothing about it, and
// picks its clips and its music up the frame after they land.
#include "sound/SoundManager.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "scenes/SceneKit.h"

#include "UniqueName.h"
#include "scenes/SceneTestSupport.h"

#include <filesystem>
#include <string>

namespace {

using namespace qm;
namespace fs = std::filesystem;

class LateSounds : public test::SceneTest {
protected:
    void SetUp() override {
        test::SceneTest::SetUp();
        savedRoot_ = Resources::root();
        // The game's files without the sounds, as the first download has them.
        root_ = fs::temp_directory_path() / ("qm-late-sounds-" + qmtest::uniqueSuffix());
        fs::remove_all(root_);
        fs::create_directories(root_);
        Resources::setRoot(root_.string());
        Resources::expectLateFiles();
    }
    void TearDown() override {
        Resources::lateFilesArrived();
        Resources::setRoot(savedRoot_);
        fs::remove_all(root_);
        test::SceneTest::TearDown();
    }

    // The second download lands: the sound files appear, then the page says so.
    void soundsLand() {
        fs::copy(fs::path(QM_DEFAULT_ASSETS_DIR) / "Sound", root_ / "Sound", fs::copy_options::recursive);
        Resources::lateFilesArrived();
    }

    // A scene called `scene` holding a sound manager that found none of its
    // clips (the scene kit's, when `kit`: the kit keeps what it once read).
    SoundManager* openScene(const char* scene, bool kit = false) {
        SceneManager::clear();
        SceneManager::registerScene(scene, [this, kit] {
            if (kit) {
                made = scenes::kit::makeSoundManager()->GetComponent<SoundManager>();
                return;
            }
            GameObject* o = GameObject::Create("SoundManager");
            o->SetActive(false);
            made = o->AddComponent<SoundManager>();
            o->SetActive(true);
        });
        SceneManager::LoadScene(scene);
        frames(1);
        return made;
    }
    static bool playing(const Handle<AudioSource>& s) { return s && s->isPlaying(); }
    static int busySources(const SoundManager& m) {
        int busy = 0;
        for (const auto& s : m.sourceList) busy += s && s->isPlaying() ? 1 : 0;
        return busy;
    }

    SoundManager* made = nullptr;
    std::string savedRoot_;
    fs::path root_;
};

TEST_F(LateSounds, BeforeTheyLandCuesAreSilentWithoutALogLine) {
    LogCapture log;
    SoundManager* m = openScene(sceneName::start);
    EXPECT_EQ(Audio::loadClip("Sound/Music/BGM_UI_mainmenu"), nullptr);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 30; ++i) {
        SoundManager::play("p_Battle_Herobuild");
        frames(1);
    }
    EXPECT_FALSE(playing(m->sourceMainMenu));
    EXPECT_EQ(busySources(*m), 0);
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

struct Landing {
    const char* scene;
    bool battle;
};
void PrintTo(const Landing& l, std::ostream* os) { *os << l.scene; }

class LateSoundsByScene : public LateSounds, public ::testing::WithParamInterface<Landing> {};

TEST_P(LateSoundsByScene, TheScenesMusicStartsTheFrameTheyLandAndEveryEffectPlays) {
    SoundManager* m = openScene(GetParam().scene);
    frames(5);
    ASSERT_FALSE(playing(m->sourceMainMenu) || playing(m->sourceBattle));

    soundsLand();
    frames(1);
    EXPECT_EQ(playing(m->sourceBattle), GetParam().battle);
    EXPECT_EQ(playing(m->sourceMainMenu), !GetParam().battle);
    for (std::string_view name : SoundManager::clipNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_NE(*m->clipField(name), nullptr);
    }
    SoundManager::play("p_Battle_Herobuild");
    EXPECT_EQ(busySources(*m), 1);
    // Still playing a while later: it was started once, as a loop.
    frames(120);
    EXPECT_EQ(playing(m->sourceBattle), GetParam().battle);
    EXPECT_EQ(playing(m->sourceMainMenu), !GetParam().battle);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LateSoundsByScene,
                         ::testing::Values(Landing{sceneName::start, false}, Landing{sceneName::play, true}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LateSounds, WithTheSoundSwitchedOffTheMusicWaitsForTheSwitch) {
    GS::setSound(false);
    SoundManager* m = openScene(sceneName::start);
    soundsLand();
    frames(2);
    EXPECT_FALSE(playing(m->sourceMainMenu));
    m->setSoundOn();
    EXPECT_TRUE(playing(m->sourceMainMenu));
}

TEST_F(LateSounds, TheNextSceneOpenedAfterTheyLandedHasEveryClipAtOnce) {
    openScene(sceneName::start, true);
    soundsLand();
    frames(1);
    SoundManager* m = openScene(sceneName::play, true);
    EXPECT_NE(m->BGM_Battle, nullptr);
    EXPECT_TRUE(playing(m->sourceBattle));
    for (std::string_view name : SoundManager::clipNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_NE(*m->clipField(name), nullptr);
    }
}

TEST_F(LateSounds, OnceTheyHaveLandedAMissingSoundIsReportedAgain) {
    soundsLand();
    LogCapture log;
    EXPECT_EQ(Audio::loadClip("Sound/Effects/SFX_not_shipped"), nullptr);
    EXPECT_TRUE(log.has(LogLevel::Warning, "Audio: no sound Sound/Effects/SFX_not_shipped"));
}

} // namespace
