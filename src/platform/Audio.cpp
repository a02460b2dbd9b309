#include "platform/Audio.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace qm {

// ---- AudioClip ----

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)),
      samples_(std::move(samples)) {
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
    samples_.resize(static_cast<size_t>(frames_ * channels_));
}

// ---- Mixer ----

Mixer::Mixer(int outputRate) : outputRate_(std::max(outputRate, 1)) {}

void Mixer::setOutputRate(int rate) { outputRate_ = std::max(rate, 1); }

Mixer::Channel* Mixer::findChannel(ChannelId id) {
    for (Channel& c : channels_)
        if (c.id == id) return &c;
    return nullptr;
}
const Mixer::Channel* Mixer::findChannel(ChannelId id) const {
    return const_cast<Mixer*>(this)->findChannel(id);
}
Mixer::Voice* Mixer::findVoice(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::findVoice(VoiceId id) const { return const_cast<Mixer*>(this)->findVoice(id); }

Mixer::ChannelId Mixer::openChannel() {
    std::lock_guard g(lock_);
    Channel c;
    c.id = nextId_++;
    channels_.push_back(c);
    return c.id;
}

void Mixer::closeChannel(ChannelId channel) {
    std::lock_guard g(lock_);
    std::erase_if(voices_, [&](const Voice& v) { return v.channel == channel; });
    std::erase_if(channels_, [&](const Channel& c) { return c.id == channel; });
}

void Mixer::setChannelVolume(ChannelId channel, float volume) {
    std::lock_guard g(lock_);
    if (Channel* c = findChannel(channel)) c->volume = std::max(volume, 0.f);
}

void Mixer::setChannelMute(ChannelId channel, bool mute) {
    std::lock_guard g(lock_);
    if (Channel* c = findChannel(channel)) c->mute = mute;
}

void Mixer::setChannelPaused(ChannelId channel, bool paused) {
    std::lock_guard g(lock_);
    if (Channel* c = findChannel(channel)) c->paused = paused;
}

bool Mixer::channelPaused(ChannelId channel) const {
    std::lock_guard g(lock_);
    const Channel* c = findChannel(channel);
    return c && c->paused;
}

bool Mixer::channelHasVoices(ChannelId channel) const {
    std::lock_guard g(lock_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.channel == channel; });
}

void Mixer::stopChannel(ChannelId channel) {
    std::lock_guard g(lock_);
    std::erase_if(voices_, [&](const Voice& v) { return v.channel == channel; });
}

Mixer::VoiceId Mixer::play(ChannelId channel, AudioClipRef clip, float volume, bool loop) {
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard g(lock_);
    if (!findChannel(channel)) return 0;
    Voice v;
    v.id = nextId_++;
    v.channel = channel;
    v.clip = std::move(clip);
    v.volume = std::max(volume, 0.f);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::stopVoice(VoiceId voice) {
    std::lock_guard g(lock_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::setVoiceLoop(VoiceId voice, bool loop) {
    std::lock_guard g(lock_);
    if (Voice* v = findVoice(voice)) v->loop = loop;
}

void Mixer::setVoiceVolume(VoiceId voice, float volume) {
    std::lock_guard g(lock_);
    if (Voice* v = findVoice(voice)) v->volume = std::max(volume, 0.f);
}

bool Mixer::voiceAlive(VoiceId voice) const {
    std::lock_guard g(lock_);
    return findVoice(voice) != nullptr;
}

double Mixer::voiceTime(VoiceId voice) const {
    std::lock_guard g(lock_);
    const Voice* v = findVoice(voice);
    return v ? v->position / v->clip->frequency() : 0.0;
}

int Mixer::voiceCount() const {
    std::lock_guard g(lock_);
    return static_cast<int>(voices_.size());
}

int Mixer::channelCount() const {
    std::lock_guard g(lock_);
    return static_cast<int>(channels_.size());
}

void Mixer::clear() {
    std::lock_guard g(lock_);
    voices_.clear();
    channels_.clear();
}

void Mixer::setLimiter(bool on) {
    limiter_ = on;
    std::lock_guard g(lock_);
    limiterGain_ = 1;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
    render(out, frames, true);
    if (limiter_.load()) {
        // Peak limiter: the gain drops at once to what keeps a frame under
        // the ceiling (so nothing ever clips) and creeps back to 1 over
        // about a tenth of a second, which the ear takes for a dip in
        // loudness rather than a click.
        std::lock_guard g(lock_);
        const float recover = 1.f - std::exp(-1.f / (0.1f * static_cast<float>(outputRate_.load())));
        float gain = limiterGain_;
        for (int i = 0; i < frames; ++i) {
            float& l = out[2 * i];
            float& r = out[2 * i + 1];
            const float peak = std::max(std::fabs(l), std::fabs(r));
            const float needed = peak > limiterCeiling ? limiterCeiling / peak : 1.f;
            gain = needed < gain ? needed : gain + (needed - gain) * recover;
            l *= gain;
            r *= gain;
        }
        limiterGain_ = gain;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::advance(int frames) {
    if (frames > 0) render(nullptr, frames, false);
}

void Mixer::render(float* out, int frames, bool audible) {
    if (AudioListener::pause.load()) return;
    const float listener = std::max(AudioListener::volume.load(), 0.f);
    std::lock_guard g(lock_);
    const double rate = outputRate_.load();
    for (Voice& v : voices_) {
        const Channel* ch = findChannel(v.channel);
        if (!ch || ch->paused) continue;
        const AudioClip& clip = *v.clip;
        const double step = clip.frequency() / rate;
        const double length = static_cast<double>(clip.frames());
        const float gain = ch->mute ? 0.f : v.volume * ch->volume * listener;

        if (!audible || gain == 0.f) {
            // Silent: only the clock moves.
            v.position += step * frames;
            if (v.position >= length) v.position = v.loop ? std::fmod(v.position, length) : length;
            continue;
        }

        const float* s = clip.data().data();
        const int nch = clip.channels();
        const int64_t last = clip.frames() - 1;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring frames; the frame
            // after the last is the first again when looping, silence when not.
            const int64_t a = static_cast<int64_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(a));
            const int64_t b = a < last ? a + 1 : (v.loop ? 0 : -1);
            float l = s[a * nch];
            float r = s[a * nch + nch - 1];
            const float lb = b >= 0 ? s[b * nch] : 0.f;
            const float rb = b >= 0 ? s[b * nch + nch - 1] : 0.f;
            l += (lb - l) * t;
            r += (rb - r) * t;
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            v.position += step;
        }
        if (!v.loop && v.position >= length) v.position = length;
    }
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->frames());
    });
}

// ---- outputs ----

void NullAudioOutput::update(double realDt) {
    if (!(realDt > 0)) return;
    pending_ += realDt * mixer_.outputRate();
    const int frames = static_cast<int>(pending_);
    pending_ -= frames;
    mixer_.advance(frames);
}

namespace {

struct AudioState {
    AudioState() { mixer.setLimiter(true); }
    Mixer mixer;
    std::unique_ptr<AudioOutput> output = std::make_unique<NullAudioOutput>(mixer);
    Audio::ClipDecoder decoder;
    int lastTick = -1;  // the engine's real tick last moved on
};

AudioState& audio() {
    // Never destroyed: sources on objects that outlive main may still close
    // their channels while the process exits.
    static AudioState* s = new AudioState;
    return *s;
}

} // namespace

Mixer& Audio::mixer() { return audio().mixer; }
AudioOutput& Audio::output() { return *audio().output; }

void Audio::setOutput(std::unique_ptr<AudioOutput> output) {
    AudioState& s = audio();
    // The old output may still pull from the mixer until it is gone.
    s.output.reset();
    s.output = output ? std::move(output) : std::make_unique<NullAudioOutput>(s.mixer);
}

void Audio::update(double realDt) {
    AudioState& s = audio();
    const int tick = Time::realTickCount();
    if (tick == s.lastTick) return;
    s.lastTick = tick;
    s.output->update(realDt);
}

void Audio::setDecoder(ClipDecoder decoder) { audio().decoder = std::move(decoder); }

AudioClipRef Audio::loadClip(const std::string& resourcePath) {
    if (!Resources::isSafePath(resourcePath)) return nullptr;
    auto file = Resources::resolve(resourcePath + ".ogg");
    if (!file) file = Resources::resolve(resourcePath + ".wav");
    if (!file) file = Resources::resolve(resourcePath);
    if (!file) {
        Log::warning("Audio: no sound " + resourcePath);
        return nullptr;
    }
    if (std::filesystem::path(*file).extension() == ".ogg") return decodeVorbis(*file);
    if (!audio().decoder) {
        Log::warning("Audio: no decoder for " + *file);
        return nullptr;
    }
    AudioClipRef clip = audio().decoder(*file);
    if (!clip) Log::warning("Audio: cannot read " + *file);
    return clip;
}

AudioClipRef Audio::decodeVorbis(const std::string& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        Log::warning("Audio: cannot read " + file + ": not an Ogg Vorbis file");
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1) {
        ov_clear(&vf);
        Log::warning("Audio: cannot read " + file + ": no audio stream");
        return nullptr;
    }
    const int sourceChannels = info->channels;
    const int channels = sourceChannels >= 2 ? 2 : 1;
    const int rate = static_cast<int>(info->rate);
    std::vector<float> samples;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE) continue;  // a gap in the stream: play on from the next page
            ov_clear(&vf);
            Log::warning("Audio: cannot read " + file + ": damaged Vorbis data");
            return nullptr;
        }
        for (long i = 0; i < got; ++i) {
            if (channels == 1) {
                samples.push_back(pcm[0][i]);
            } else if (sourceChannels == 2) {
                samples.push_back(pcm[0][i]);
                samples.push_back(pcm[1][i]);
            } else {
                // Surround folds down: the mean of the even channels left,
                // of the odd ones right.
                float l = 0, r = 0;
                for (int c = 0; c < sourceChannels; ++c) (c % 2 == 0 ? l : r) += pcm[c][i];
                samples.push_back(l / static_cast<float>((sourceChannels + 1) / 2));
                samples.push_back(r / static_cast<float>(sourceChannels / 2));
            }
        }
    }
    ov_clear(&vf);
    return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), channels, rate, std::move(samples));
}

// ---- AudioSource ----

AudioSource::AudioSource() : channel_(Audio::mixer().openChannel()) {}

AudioSource::~AudioSource() { Audio::mixer().closeChannel(channel_); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    Audio::mixer().setChannelVolume(channel_, volume_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    Audio::mixer().setVoiceLoop(main_, loop);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    Audio::mixer().setChannelMute(channel_, mute);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource: cannot play on a disabled source (" +
                     (gameObject() ? name() : std::string("no object")) + ")");
        return;
    }
    Mixer& m = Audio::mixer();
    m.stopVoice(main_);
    m.setChannelPaused(channel_, false);
    main_ = m.play(channel_, clip_, 1, loop_);
}

void AudioSource::Pause() { Audio::mixer().setChannelPaused(channel_, true); }

void AudioSource::UnPause() { Audio::mixer().setChannelPaused(channel_, false); }

void AudioSource::Stop() {
    Audio::mixer().stopChannel(channel_);
    Audio::mixer().setChannelPaused(channel_, false);
    main_ = 0;
}

void AudioSource::PlayOneShot(AudioClipRef clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource: cannot play on a disabled source (" +
                     (gameObject() ? name() : std::string("no object")) + ")");
        return;
    }
    Audio::mixer().play(channel_, std::move(clip), volumeScale, false);
}

bool AudioSource::isPlaying() const {
    const Mixer& m = Audio::mixer();
    return m.channelHasVoices(channel_) && !m.channelPaused(channel_);
}

bool AudioSource::isPaused() const {
    const Mixer& m = Audio::mixer();
    return m.channelPaused(channel_) && m.channelHasVoices(channel_);
}

float AudioSource::time() const { return static_cast<float>(Audio::mixer().voiceTime(main_)); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace qm
