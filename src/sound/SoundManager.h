#pragma once
// The scene's sounds. Every scene has one manager object; other code reaches
// it through SoundManager::instance while its scene is loaded. This first
// manager plays the common button click; the music and the battle's effects
// join it later.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <map>
#include <string>
#include <string_view>

class SoundManager : public qm::Component {
public:
    static inline qm::Handle<SoundManager> instance;

    // The scene may set a clip; a missing one is made from code when the
    // manager is created.
    qm::AudioClipRef SFX_Button_Common;

    void Awake() override;
    void Start() override;

    // The click of every button of the screens and popups.
    void p_Button_Common();
    // Plays an effect once, unless the player switched the sound off.
    void PlayFreeSource(const qm::AudioClipRef& clip);

    // The common click through the loaded scene's manager; nothing when the
    // scene has none (tests that build a screen on its own).
    static void playButtonCommon();

    // Clips of the other named cues ("p_Battle_Monsterout", "p_suolaka_skill",
    // ...), set by the scene; a cue without a clip is silent.
    std::map<std::string, qm::AudioClipRef, std::less<>> cueClips;
    // Plays a named cue through the loaded scene's manager; nothing when the
    // scene has none or the cue has no clip yet.
    static void play(std::string_view cue);

    // The soft wooden click made from code.
    static qm::AudioClipRef makeButtonClick();

private:
    qm::Handle<qm::AudioSource> effects_;
};
