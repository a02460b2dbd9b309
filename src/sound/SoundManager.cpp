/*
 * Plays the game's music and sound effects for the running scene. Awake builds whatever audio
 * sources the scene did not provide, Start picks the music by scene name, and Update drives the
 * audio and fetches clips whose files arrive late. Effects asked for by method or by cue name meet
 * in PlayFreeSource, which shares a fixed pool of sources and remembers the order they were used
 * in. The kSounds table ties cue names, clip files and member fields together for every lookup by
 * name. The player's switch lives in GS and is applied both through the listener's volume and by
 * refusing to start sounds.
 */
#include "sound/SoundManager.h"

#include "core/GS.h"
#include "core/Names.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Synth.h"
#include "platform/Time.h"

#include <array>
#include <utility>

using namespace qm;

namespace {

// Music sits under the effects: a battle's hits, deaths and the Mother
// Tree's alarms must carry over it.
constexpr float kMusicVolume = 0.45f;
constexpr float kEffectVolume = 1.0f;

using ClipField = AudioClipRef SoundManager::*;

// Every named cue, the clip file it plays (Sound/Effects/<clip>) and the
// field that holds it. The sun-elf's two cues play her xiangjiaomei clips.
struct Sound {
    // Lookups stop at the first match, so both the cue and the clip name must be unique in the
    // table.
    std::string_view cue;
    std::string_view clip;
    // A pointer to member, not to a clip: the one constant table serves whichever manager it is
    // applied to, as in this->*c.field.
    ClipField field;
};

// The array's size is deduced from its entries. A clip left out here would not be fetched late nor
// be found by name, even if it had its own p_ method.
constexpr std::array kSounds = {
    Sound{"p_Button_Common", "SFX_Button_Common", &SoundManager::SFX_Button_Common},
    Sound{"p_Battle_Touchon", "SFX_Battle_Touchon", &SoundManager::SFX_Battle_Touchon},
    Sound{"p_Battle_Touchoffp", "SFX_Battle_Touchoffp", &SoundManager::SFX_Battle_Touchoffp},
    Sound{"p_Battle_Herobuild", "SFX_Battle_Herobuild", &SoundManager::SFX_Battle_Herobuild},
    Sound{"p_Battle_Herocancel", "SFX_Battle_Herocancel", &SoundManager::SFX_Battle_Herocancel},
    Sound{"p_Battle_Herolvup", "SFX_Battle_Herolvup", &SoundManager::SFX_Battle_Herolvup},
    Sound{"p_Battle_Itemclear", "SFX_Battle_Itemclear", &SoundManager::SFX_Battle_Itemclear},
    Sound{"p_moveBuffedItem", "SFX_MoveBuffedItem", &SoundManager::SFX_MoveBuffedItem},
    Sound{"p_Battle_Monsterout", "SFX_Battle_Monsterout", &SoundManager::SFX_Battle_Monsterout},
    Sound{"p_Battle_Monsterdeath", "SFX_Battle_Monsterdeath", &SoundManager::SFX_Battle_Monsterdeath},
    Sound{"p_Battle_Teemohurt", "SFX_Battle_Teemohurt", &SoundManager::SFX_Battle_Teemohurt},
    Sound{"p_aixi_skill_wound", "SFX_aixi_skill_wound", &SoundManager::SFX_aixi_skill_wound},
    Sound{"p_bravo2", "SFX_bravo2", &SoundManager::SFX_bravo2},
    Sound{"p_Battle_Targert", "SFX_Battle_Targert", &SoundManager::SFX_Battle_Targert},
    Sound{"p_aixi_bullet_attack", "SFX_aixi_bullet_attack", &SoundManager::SFX_aixi_bullet_attack},
    Sound{"p_aixi_bullet_skill", "SFX_aixi_bullet_skill", &SoundManager::SFX_aixi_bullet_skill},
    Sound{"p_anni_bullet_attack", "SFX_anni_bullet_attack", &SoundManager::SFX_anni_bullet_attack},
    Sound{"p_anni_bullet_skill", "SFX_anni_bullet_skill", &SoundManager::SFX_anni_bullet_skill},
    Sound{"p_gailun_attack", "SFX_gailun_attack", &SoundManager::SFX_gailun_attack},
    Sound{"p_gailun_skill_wound", "SFX_gailun_skill_wound", &SoundManager::SFX_gailun_skill_wound},
    Sound{"p_jinx_attack", "SFX_jinx_attack", &SoundManager::SFX_jinx_attack},
    Sound{"p_jinx_skill", "SFX_jinx_skill", &SoundManager::SFX_jinx_skill},
    Sound{"p_lakes_bullet_attack", "SFX_lakes_bullet_attack", &SoundManager::SFX_lakes_bullet_attack},
    Sound{"p_lakes_skill", "SFX_lakes_skill", &SoundManager::SFX_lakes_skill},
    Sound{"p_luckylady_bullet_attack", "SFX_luckylady_bullet_attack", &SoundManager::SFX_luckylady_bullet_attack},
    Sound{"p_luckylady_bullet_skill", "SFX_luckylady_bullet_skill", &SoundManager::SFX_luckylady_bullet_skill},
    Sound{"p_nunu_bullet_attack", "SFX_nunu_bullet_attack", &SoundManager::SFX_nunu_bullet_attack},
    Sound{"p_nunu_bullet_skill", "SFX_nunu_bullet_skill", &SoundManager::SFX_nunu_bullet_skill},
    Sound{"p_tower_01_bullet_attack", "SFX_tower_01_bullet_attack", &SoundManager::SFX_tower_01_bullet_attack},
    Sound{"p_suolaka_bullet_attack", "SFX_xiangjiaomei_bullet_attack", &SoundManager::SFX_xiangjiaomei_bullet_attack},
    Sound{"p_suolaka_skill", "SFX_xiangjiaomei_skill", &SoundManager::SFX_xiangjiaomei_skill},
};

// Puts the source on a child object of its own. Playing on awake is turned off so that nothing
// sounds before startMusic has checked the player's switch.
AudioSource* makeSource(GameObject* parent, const char* name, float volume) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->setVolume(volume);
    return s;
}

} // namespace

void SoundManager::Awake() {
    instance = this;
    // Sources already wired in the scene are kept with their own volume; only missing ones are
    // made.
    if (!sourceMainMenu) sourceMainMenu = makeSource(gameObject(), "MusicMainMenu", kMusicVolume);
    if (!sourceBattle) sourceBattle = makeSource(gameObject(), "MusicBattle", kMusicVolume);
    if (sourceList.empty()) {
        GameObject* pool = GameObject::Create("EffectPool");
        pool->transform()->SetParent(transform(), false);
        // All effect sources sit on one object, and the pool's size limits how many effects can
        // have a source to themselves. As with the music, a list filled by the scene is left
        // alone.
        for (int i = 0; i < defaultPoolSize; ++i) {
            AudioSource* s = pool->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->setVolume(kEffectVolume);
            sourceList.emplace_back(s);
        }
    }
    listPlayedS.clear();
    // With no clip file present, a generated click takes its place, so buttons are not silent.
    if (!SFX_Button_Common) SFX_Button_Common = makeButtonClick();
    // Remembers that files were still on their way, since the clips may be empty now; Update
    // fetches them once the arrival is over.
    waitingForSounds_ = Resources::lateFilesArriving();
}

void SoundManager::Start() {
    instance = this;
    GS::ensureLoaded();
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == sceneName::play)
        play_BGM_Battle();
    else if (scene == sceneName::start || scene == sceneName::season || scene == sceneName::index)
        play_BGM_UI_mainmenu();
    // The listener's volume covers every source at once, so a scene opened with the sound off
    // starts silent.
    AudioListener::volume = GS::isSoundOn ? 1.0f : 0.0f;
}

void SoundManager::Update() {
    // Unscaled time keeps the audio running at its own pace when the game's time is paused or sped
    // up.
    Audio::update(Time::unscaledDeltaTime());
    if (waitingForSounds_ && !Resources::lateFilesArriving()) pickUpLateSounds();
}

void SoundManager::pickUpLateSounds() {
    // Cleared first, so Update calls this only once per scene. Below, only empty fields are
    // loaded, and clips the manager already holds stay in use.
    waitingForSounds_ = false;
    for (const Sound& c : kSounds)
        if (!(this->*c.field)) this->*c.field = Audio::loadClip("Sound/Effects/" + std::string(c.clip));
    // Only this scene's music, as the scene kit gives it; it starts as the
    // scene would have started it, unless the player has switched it off.
    const std::string scene = SceneManager::GetActiveScene().name;
    if (scene == sceneName::play) {
        // The inner parentheses assign and then test the result: music starts only if the clip was
        // missing and has now loaded. A track that is already there is not started again from the
        // beginning.
        if (!BGM_Battle && (BGM_Battle = Audio::loadClip("Sound/Music/BGM_Battle"))) play_BGM_Battle();
    } else if (scene == sceneName::start || scene == sceneName::season || scene == sceneName::index) {
        if (!BGM_UI_mainmenu && (BGM_UI_mainmenu = Audio::loadClip("Sound/Music/BGM_UI_mainmenu")))
            play_BGM_UI_mainmenu();
    }
}

void SoundManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool SoundManager::inBattleScene() const { return SceneManager::GetActiveScene().name == sceneName::play; }

// ---- music ----

void SoundManager::startMusic(AudioSource* source, const AudioClipRef& clip) {
    // The clip and the loop flag are set even when the sound is off. setSoundOn can then simply
    // start the source, without knowing which track belongs to it.
    if (!source) return;
    source->setClip(clip);
    source->setLoop(true);
    GS::ensureLoaded();
    if (GS::isSoundOn && source->isActiveAndEnabled()) source->Play();
}

void SoundManager::play_BGM_Battle() { startMusic(sourceBattle.get(), BGM_Battle); }
void SoundManager::play_BGM_UI_mainmenu() { startMusic(sourceMainMenu.get(), BGM_UI_mainmenu); }

void SoundManager::pause_BGM_Battle() {
    if (AudioSource* s = sourceBattle.get()) s->Pause();
}
void SoundManager::pause_BGM_UI_mainmenu() {
    if (AudioSource* s = sourceMainMenu.get()) s->Pause();
}

// Raises the volume, saves the choice, then brings back only the current scene's music. Effects
// need no restart, because PlayFreeSource reads the switch on each call.
void SoundManager::setSoundOn() {
    AudioListener::volume = 1.0f;
    GS::setSound(true);
    AudioSource* music = inBattleScene() ? sourceBattle.get() : sourceMainMenu.get();
    if (!music || !music->isActiveAndEnabled()) return;
    // Carry on where it was paused; start it when the scene opened silent.
    if (music->isPaused())
        music->UnPause();
    else if (!music->isPlaying())
        music->Play();
}

void SoundManager::setSoundOff() {
    // Volume zero silences effects that are still sounding, and the saved switch stops new ones.
    // The music is paused, not stopped, so that setSoundOn can carry on from the same place.
    AudioListener::volume = 0.0f;
    GS::setSound(false);
    pause_BGM_Battle();
    pause_BGM_UI_mainmenu();
}

// ---- effects ----

void SoundManager::record(int index) {
    // Keeps at most as many entries as there are sources, oldest first. With three sources and a
    // list of 0, 1, 2, recording 0 again drops the front entry and leaves 1, 2, 0, so source 1 is
    // next in line to be shared. The test for an empty list keeps erase from running on nothing.
    const size_t capacity = sourceList.size();
    if (listPlayedS.size() >= capacity && !listPlayedS.empty()) listPlayedS.erase(listPlayedS.begin());
    listPlayedS.push_back(index);
}

void SoundManager::PlayFreeSource(const AudioClipRef& clip, char /*code*/) {
    GS::ensureLoaded();
    // With the sound off or the clip not loaded, the effect is dropped here; it is not queued for
    // later.
    if (!GS::isSoundOn || !clip) return;
    for (size_t i = 0; i < sourceList.size(); ++i) {
        AudioSource* s = sourceList[i].get();
        // Passes over sources that are gone, disabled or busy. The first one left plays the clip,
        // so low positions in the pool are used most.
        if (!s || !s->isActiveAndEnabled() || s->isPlaying()) continue;
        record(static_cast<int>(i));
        s->PlayOneShot(clip);
        return;
    }
    // Every source is busy: the newest effect joins the one started longest
    // ago, which is the likeliest to be nearly over.
    if (listPlayedS.empty()) return;
    // The joining effect is not recorded, so the front entry stays the same until a free source is
    // used again. Several effects arriving while the pool is full therefore all join the same
    // source.
    const int oldest = listPlayedS.front();
    if (oldest < 0 || oldest >= static_cast<int>(sourceList.size())) return;
    if (AudioSource* s = sourceList[static_cast<size_t>(oldest)].get(); s && s->isActiveAndEnabled()) s->PlayOneShot(clip);
}

// The cue methods from here on only choose a field; the sound switch, an empty clip and the choice
// of source are all left to PlayFreeSource.
void SoundManager::p_Button_Common() { PlayFreeSource(SFX_Button_Common); }
void SoundManager::p_Battle_Touchon() { PlayFreeSource(SFX_Battle_Touchon); }
void SoundManager::p_Battle_Touchoffp() { PlayFreeSource(SFX_Battle_Touchoffp); }
void SoundManager::p_Battle_Herobuild() { PlayFreeSource(SFX_Battle_Herobuild); }
void SoundManager::p_Battle_Herocancel() { PlayFreeSource(SFX_Battle_Herocancel); }
void SoundManager::p_Battle_Herolvup() { PlayFreeSource(SFX_Battle_Herolvup); }
void SoundManager::p_Battle_Itemclear() { PlayFreeSource(SFX_Battle_Itemclear); }
void SoundManager::p_moveBuffedItem() { PlayFreeSource(SFX_MoveBuffedItem); }
void SoundManager::p_Battle_Monsterout() { PlayFreeSource(SFX_Battle_Monsterout); }
void SoundManager::p_Battle_Monsterdeath() { PlayFreeSource(SFX_Battle_Monsterdeath); }
void SoundManager::p_Battle_Teemohurt() { PlayFreeSource(SFX_Battle_Teemohurt); }
void SoundManager::p_aixi_skill_wound() { PlayFreeSource(SFX_aixi_skill_wound); }
void SoundManager::p_bravo2() { PlayFreeSource(SFX_bravo2); }
void SoundManager::p_Battle_Targert() { PlayFreeSource(SFX_Battle_Targert); }
void SoundManager::p_aixi_bullet_attack() { PlayFreeSource(SFX_aixi_bullet_attack); }
void SoundManager::p_aixi_bullet_skill() { PlayFreeSource(SFX_aixi_bullet_skill); }
void SoundManager::p_anni_bullet_attack() { PlayFreeSource(SFX_anni_bullet_attack); }
void SoundManager::p_anni_bullet_skill() { PlayFreeSource(SFX_anni_bullet_skill); }
void SoundManager::p_gailun_attack() { PlayFreeSource(SFX_gailun_attack); }
void SoundManager::p_gailun_skill_wound() { PlayFreeSource(SFX_gailun_skill_wound); }
void SoundManager::p_jinx_attack() { PlayFreeSource(SFX_jinx_attack); }
void SoundManager::p_jinx_skill() { PlayFreeSource(SFX_jinx_skill); }
void SoundManager::p_lakes_bullet_attack() { PlayFreeSource(SFX_lakes_bullet_attack); }
void SoundManager::p_lakes_skill() { PlayFreeSource(SFX_lakes_skill); }
void SoundManager::p_luckylady_bullet_attack() { PlayFreeSource(SFX_luckylady_bullet_attack); }
void SoundManager::p_luckylady_bullet_skill() { PlayFreeSource(SFX_luckylady_bullet_skill); }
void SoundManager::p_nunu_bullet_attack() { PlayFreeSource(SFX_nunu_bullet_attack); }
void SoundManager::p_nunu_bullet_skill() { PlayFreeSource(SFX_nunu_bullet_skill); }
void SoundManager::p_tower_01_bullet_attack() { PlayFreeSource(SFX_tower_01_bullet_attack); }
// The two suolaka cues are the ones whose clip fields carry another name, matching their rows in
// kSounds.
void SoundManager::p_suolaka_bullet_attack() { PlayFreeSource(SFX_xiangjiaomei_bullet_attack); }
void SoundManager::p_suolaka_skill() { PlayFreeSource(SFX_xiangjiaomei_skill); }

// ---- by name ----

void SoundManager::playButtonCommon() {
    // Static, so that any screen can call it without holding a manager; where none exists the
    // click is skipped.
    if (SoundManager* s = instance.get()) s->p_Button_Common();
}

// Finds the cue by walking the table. An unknown name plays nothing and gives no error, so a
// misspelt cue shows itself only as silence.
void SoundManager::play(std::string_view cue) {
    SoundManager* s = instance.get();
    if (!s) return;
    for (const Sound& c : kSounds)
        if (c.cue == cue) return s->PlayFreeSource(s->*c.field);
}

// The views point at string literals in the table, so they stay valid for as long as the program
// runs. The order is the table's.
std::vector<std::string_view> SoundManager::cueNames() {
    std::vector<std::string_view> names;
    for (const Sound& c : kSounds) names.push_back(c.cue);
    return names;
}

AudioClipRef SoundManager::clipOf(std::string_view cue) const {
    for (const Sound& c : kSounds)
        if (c.cue == cue) return this->*c.field;
    // Null also comes back for a known cue whose clip has not been loaded, so a caller cannot tell
    // the two cases apart from this result.
    return nullptr;
}

// Searches by clip name, not by cue: "SFX_MoveBuffedItem" matches, "p_moveBuffedItem" does not.
// The result points into this manager, so a caller can fill the field through it, but must not
// keep it beyond the manager's life. An unknown name gives null, to be checked before writing.
AudioClipRef* SoundManager::clipField(std::string_view clipName) {
    for (const Sound& c : kSounds)
        if (c.clip == clipName) return &(this->*c.field);
    return nullptr;
}

std::vector<std::string_view> SoundManager::clipNames() {
    std::vector<std::string_view> names;
    for (const Sound& c : kSounds) names.push_back(c.clip);
    return names;
}

// The static local is rendered on the first call only; later managers share the same clip instead
// of making it again.
AudioClipRef SoundManager::makeButtonClick() {
    // A short knock on hollow wood: a falling tone under a dull tick of noise.
    static const AudioClipRef clip = [] {
        // The tone slides from 880 down to 520 over 0.07 seconds, which gives the knock its
        // falling sound.
        synth::Note knock;
        knock.wave = synth::Wave::Triangle;
        knock.frequency = 880;
        knock.endFrequency = 520;
        knock.duration = 0.07f;
        knock.gain = 0.45f;
        knock.envelope = {0.002f, 0.03f, 0.3f, 0.03f};
        synth::Note tick;
        tick.wave = synth::Wave::Noise;
        // At 25 ms against the knock's 70 ms, and with the lower gain, the noise stays a brief
        // accent beside the tone.
        tick.duration = 0.025f;
        tick.gain = 0.25f;
        tick.lowpass = 2500;
        tick.envelope = {0.001f, 0.01f, 0.2f, 0.01f};
        tick.seed = 11;
        return synth::render("SFX_Button_Common", {knock, tick});
    }();
    return clip;
}
