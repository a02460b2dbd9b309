#pragma once
// The scene's sounds: the menu or battle music and every short effect.
// Every scene has one manager object; other code reaches it through
// SoundManager::instance while its scene is loaded. Effects are one-shots on
// a pool of sources so that a busy battle can overlap many of them; when all
// are busy the newest effect joins the source started longest ago.
//
// The sound switch lives in GS (and the preferences store), so it survives
// scene changes; the music restarts with each scene's manager.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <string>
#include <string_view>
#include <vector>

class SoundManager : public qm::Component {
public:
    static inline qm::Handle<SoundManager> instance;

    // The pool's size when the scene supplies no sources of its own.
    static constexpr int defaultPoolSize = 28;

    // ---- music ----
    qm::Handle<qm::AudioSource> sourceMainMenu;
    qm::Handle<qm::AudioSource> sourceBattle;
    qm::AudioClipRef BGM_UI_mainmenu;
    qm::AudioClipRef BGM_Battle;

    // ---- effects ----
    // The pool; the scene may supply it, else Awake makes defaultPoolSize
    // sources on the manager's object.
    std::vector<qm::Handle<qm::AudioSource>> sourceList;
    // Pool indexes in the order they were last started, oldest first; never
    // longer than the pool.
    std::vector<int> listPlayedS;

    // Clips set by the scene (kit::makeSoundManager loads the shipped ones).
    // A missing common click is made from code; any other missing clip
    // leaves its cue silent.
    qm::AudioClipRef SFX_Button_Common;
    qm::AudioClipRef SFX_Battle_Herobuild;
    qm::AudioClipRef SFX_Battle_Herocancel;
    qm::AudioClipRef SFX_Battle_Herolvup;
    qm::AudioClipRef SFX_Battle_Itemclear;
    qm::AudioClipRef SFX_Battle_Monsterdeath;
    qm::AudioClipRef SFX_Battle_Monsterout;
    qm::AudioClipRef SFX_Battle_Targert;
    qm::AudioClipRef SFX_Battle_Teemohurt;
    qm::AudioClipRef SFX_Battle_Touchoffp;
    qm::AudioClipRef SFX_Battle_Touchon;
    qm::AudioClipRef SFX_MoveBuffedItem;
    qm::AudioClipRef SFX_bravo2;
    qm::AudioClipRef SFX_aixi_bullet_attack;
    qm::AudioClipRef SFX_aixi_bullet_skill;
    qm::AudioClipRef SFX_aixi_skill_wound;
    qm::AudioClipRef SFX_anni_bullet_attack;
    qm::AudioClipRef SFX_anni_bullet_skill;
    qm::AudioClipRef SFX_gailun_attack;
    qm::AudioClipRef SFX_gailun_skill_wound;
    qm::AudioClipRef SFX_jinx_attack;
    qm::AudioClipRef SFX_jinx_skill;
    qm::AudioClipRef SFX_lakes_bullet_attack;
    qm::AudioClipRef SFX_lakes_skill;
    qm::AudioClipRef SFX_luckylady_bullet_attack;
    qm::AudioClipRef SFX_luckylady_bullet_skill;
    qm::AudioClipRef SFX_nunu_bullet_attack;
    qm::AudioClipRef SFX_nunu_bullet_skill;
    qm::AudioClipRef SFX_tower_01_bullet_attack;
    qm::AudioClipRef SFX_xiangjiaomei_bullet_attack;
    qm::AudioClipRef SFX_xiangjiaomei_skill;

    void Awake() override;
    void Start() override;
    // Keeps the sound clock running where no device pulls (headless runs).
    void Update() override;
    void OnDestroy() override;

    // ---- effect cues ----
    void p_Button_Common();
    void p_Battle_Touchon();
    void p_Battle_Touchoffp();
    void p_Battle_Herobuild();
    void p_Battle_Herocancel();
    void p_Battle_Herolvup();
    void p_Battle_Itemclear();
    void p_moveBuffedItem();
    void p_Battle_Monsterout();
    void p_Battle_Monsterdeath();
    void p_Battle_Teemohurt();
    void p_aixi_skill_wound();
    void p_bravo2();
    void p_Battle_Targert();
    void p_aixi_bullet_attack();
    void p_aixi_bullet_skill();
    void p_anni_bullet_attack();
    void p_anni_bullet_skill();
    void p_gailun_attack();
    void p_gailun_skill_wound();
    void p_jinx_attack();
    void p_jinx_skill();
    void p_lakes_bullet_attack();
    void p_lakes_skill();
    void p_luckylady_bullet_attack();
    void p_luckylady_bullet_skill();
    void p_nunu_bullet_attack();
    void p_nunu_bullet_skill();
    void p_tower_01_bullet_attack();
    // The sun-elf's cues play her own (xiangjiaomei) clips; the Mother Tree's
    // skills share the skill clip.
    void p_suolaka_bullet_attack();
    void p_suolaka_skill();

    // ---- music and the switch ----
    void play_BGM_Battle();
    void play_BGM_UI_mainmenu();
    void pause_BGM_Battle();
    void pause_BGM_UI_mainmenu();
    // Listener volume 1, the switch stored on, this scene's music playing.
    void setSoundOn();
    // Listener volume 0, the switch stored off, both music sources paused.
    void setSoundOff();

    // Plays one effect once on the pool: the first free source, else the
    // source started longest ago (without recording it again). Nothing while
    // the sound is off. The code character is kept for callers and unused.
    void PlayFreeSource(const qm::AudioClipRef& clip, char code = ' ');

    // ---- through the loaded scene's manager (nothing when there is none) ----
    static void playButtonCommon();
    // Plays a cue by its operation's name ("p_Battle_Monsterout", ...); an
    // unknown name or a cue without a clip is silent.
    static void play(std::string_view cue);
    // Every cue name that play() knows, in the table's order.
    static std::vector<std::string_view> cueNames();
    // The clip a cue plays on this manager (nullptr for an unknown name).
    qm::AudioClipRef clipOf(std::string_view cue) const;
    // The clip field a cue plays, by the field's name ("SFX_bravo2"): lets the
    // scene fill the fields from the shipped files without a list of its own.
    qm::AudioClipRef* clipField(std::string_view clipName);
    // Every effect clip field's name, each once, in the order of the cues that play them.
    static std::vector<std::string_view> clipNames();

    // The soft wooden click made from code, for a scene with no shipped one.
    static qm::AudioClipRef makeButtonClick();

private:
    // Made while the sounds were still downloading (the phone build): once
    // they are here, the clips it lacks are loaded and its music starts.
    void pickUpLateSounds();
    bool waitingForSounds_ = false;

    void startMusic(qm::AudioSource* source, const qm::AudioClipRef& clip);
    void record(int index);
    bool inBattleScene() const;
};
