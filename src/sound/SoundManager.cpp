#include "sound/SoundManager.h"

#include "core/GS.h"
#include "platform/GameObject.h"
#include "platform/Synth.h"

using namespace qm;

void SoundManager::Awake() {
    instance = this;
    AudioSource* source = GetOrAddComponent<AudioSource>();
    source->playOnAwake = false;
    effects_ = source;
    if (!SFX_Button_Common) SFX_Button_Common = makeButtonClick();
}

void SoundManager::Start() {
    instance = this;
    GS::ensureLoaded();
    AudioListener::volume = GS::isSoundOn ? 1.0f : 0.0f;
}

void SoundManager::p_Button_Common() { PlayFreeSource(SFX_Button_Common); }

void SoundManager::PlayFreeSource(const AudioClipRef& clip) {
    GS::ensureLoaded();
    if (!GS::isSoundOn || !clip) return;
    if (AudioSource* source = effects_.get(); source && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void SoundManager::playButtonCommon() {
    if (SoundManager* s = instance.get()) s->p_Button_Common();
}

void SoundManager::play(std::string_view cue) {
    SoundManager* s = instance.get();
    if (!s) return;
    if (cue == "p_Button_Common") return s->p_Button_Common();
    if (auto it = s->cueClips.find(cue); it != s->cueClips.end()) s->PlayFreeSource(it->second);
}

AudioClipRef SoundManager::makeButtonClick() {
    // A short knock on hollow wood: a falling tone under a dull tick of noise.
    static const AudioClipRef clip = [] {
        synth::Note knock;
        knock.wave = synth::Wave::Triangle;
        knock.frequency = 880;
        knock.endFrequency = 520;
        knock.duration = 0.07f;
        knock.gain = 0.45f;
        knock.envelope = {0.002f, 0.03f, 0.3f, 0.03f};
        synth::Note tick;
        tick.wave = synth::Wave::Noise;
        tick.duration = 0.025f;
        tick.gain = 0.25f;
        tick.lowpass = 2500;
        tick.envelope = {0.001f, 0.01f, 0.2f, 0.01f};
        tick.seed = 11;
        return synth::render("SFX_Button_Common", {knock, tick});
    }();
    return clip;
}
