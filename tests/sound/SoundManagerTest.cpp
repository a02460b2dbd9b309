// The scene's sound manager as far as the menus use it: the common click,
// silent when the player switched the sound off.
#include "sound/SoundManager.h"

#include "core/GS.h"
#include "platform/Audio.h"

#include "scenes/SceneTestSupport.h"

namespace {

using namespace qm;
using Sounds = test::SceneTest;

TEST_F(Sounds, TheButtonClickPlaysThroughTheScenesManager) {
    auto* manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    frames(1);
    EXPECT_EQ(SoundManager::instance.get(), manager);
    ASSERT_NE(manager->SFX_Button_Common, nullptr);
    EXPECT_GT(manager->SFX_Button_Common->length(), 0.02f);
    EXPECT_LT(manager->SFX_Button_Common->length(), 0.2f);

    SoundManager::playButtonCommon();
    SoundManager::playButtonCommon();
    EXPECT_EQ(Audio::mixer().voiceCount(), 2);  // clicks overlap
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
}

TEST_F(Sounds, WithTheSoundOffNothingStarts) {
    GS::setSound(false);
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    frames(1);
    SoundManager::playButtonCommon();
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    AudioListener::volume = 1.0f;
}

TEST_F(Sounds, AScreenWithoutAManagerStaysSilent) {
    SoundManager::playButtonCommon();
    EXPECT_EQ(SoundManager::instance.get(), nullptr);
    EXPECT_EQ(Audio::mixer().voiceCount(), 0);
}

} // namespace
