#include "platform/Audio.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

namespace qm {

namespace {

// ---- Ogg Vorbis over bytes in memory ----

struct MemoryFile {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

size_t memoryRead(void* into, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (f->size - f->pos) / size);
    std::copy_n(f->data + f->pos, n * size, static_cast<unsigned char*>(into));
    f->pos += n * size;
    return n;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long memoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

const ov_callbacks kMemoryCallbacks{&memoryRead, &memorySeek, nullptr, &memoryTell};

// One decoded frame into `out` (one or two values): stereo as it is, surround
// folded down (the mean of the even channels left, of the odd ones right).
void foldFrame(float** pcm, long i, int sourceChannels, int channels, float* out) {
    if (channels == 1) {
        out[0] = pcm[0][i];
    } else if (sourceChannels == 2) {
        out[0] = pcm[0][i];
        out[1] = pcm[1][i];
    } else {
        float l = 0, r = 0;
        for (int c = 0; c < sourceChannels; ++c) (c % 2 == 0 ? l : r) += pcm[c][i];
        out[0] = l / static_cast<float>((sourceChannels + 1) / 2);
        out[1] = r / static_cast<float>(sourceChannels / 2);
    }
}

std::vector<unsigned char> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A streamed clip's decoder for one voice: a ring of decoded frames just
// ahead of where the voice plays. It decodes on the mixing thread, so past
// opening it never allocates beyond what the decoder itself keeps reusing;
// at the clip's end it seeks back to the first frame, so a loop plays the
// file's frames back to back, sample-exact.
class ClipStream {
public:
    // Frames kept decoded: a third of a second of 44.1 kHz music.
    static constexpr int64_t kRing = 16384;
    // Frames decoded in one go at most.
    static constexpr int kChunk = 1024;

    explicit ClipStream(const AudioClip& clip)
        : bytes_(clip.vorbis()), channels_(clip.channels()), frames_(clip.frames()) {
        ring_.assign(static_cast<size_t>(kRing * channels_), 0.f);
        if (bytes_) {
            file_.data = bytes_->data();
            file_.size = bytes_->size();
            open_ = ov_open_callbacks(&file_, &vf_, nullptr, 0, kMemoryCallbacks) == 0;
        }
        const vorbis_info* info = open_ ? ov_info(&vf_, -1) : nullptr;
        broken_ = !info || info->channels < 1;
        sourceChannels_ = info ? info->channels : 0;
    }
    ~ClipStream() {
        if (open_) ov_clear(&vf_);
    }
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Clip frame `index` (0 <= index < frames), decoded on as far as needed;
    // a broken stream reads as silence.
    const float* frame(int64_t index) {
        const int64_t oldest = end_ - filled_;
        const int64_t ahead = ((index - oldest % frames_) % frames_ + frames_) % frames_;
        int64_t wanted = oldest + ahead;
        if (wanted >= end_ && wanted - end_ > kRing / 2) {
            // Far from the ring (the voice moved on silently): start there.
            seekTo(index);
            wanted = index;
        }
        while (end_ <= wanted) decodeSome();
        return &ring_[static_cast<size_t>((wanted % kRing) * channels_)];
    }

private:
    void seekTo(int64_t index) {
        if (!broken_ && ov_pcm_seek(&vf_, index) != 0) broken_ = true;
        decoderAt_ = index;
        end_ = index;
        filled_ = 0;
    }

    void push(const float* values) {
        float* slot = &ring_[static_cast<size_t>((end_ % kRing) * channels_)];
        for (int c = 0; c < channels_; ++c) slot[c] = values[c];
        ++end_;
        ++decoderAt_;
        filled_ = std::min(filled_ + 1, kRing);
    }

    void decodeSome() {
        if (decoderAt_ >= frames_) {
            // Round again: the frame after the last is the first.
            if (!broken_ && ov_pcm_seek(&vf_, 0) != 0) broken_ = true;
            decoderAt_ = 0;
        }
        const int want = static_cast<int>(std::min<int64_t>(kChunk, frames_ - decoderAt_));
        const float silence[2] = {0.f, 0.f};
        if (broken_) {
            for (int i = 0; i < want; ++i) push(silence);
            return;
        }
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&vf_, &pcm, want, &section);
        if (got == OV_HOLE) {
            // A gap in the stream: play on from the next page (a stream of
            // nothing but gaps is as good as broken).
            if (++holes_ > 64) broken_ = true;
            return;
        }
        holes_ = 0;
        if (got < 0) {
            broken_ = true;
        } else if (got == 0) {
            // The data ends before its stated length: silence up to it.
            for (int i = 0; i < want; ++i) push(silence);
        } else {
            float values[2];
            for (long i = 0; i < got; ++i) {
                foldFrame(pcm, i, sourceChannels_, channels_, values);
                push(values);
            }
        }
    }

    std::shared_ptr<const std::vector<unsigned char>> bytes_;
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool open_ = false;
    bool broken_ = false;
    int holes_ = 0;
    int channels_;
    int sourceChannels_ = 0;
    int64_t frames_;
    std::vector<float> ring_;  // kRing frames, interleaved
    int64_t end_ = 0;          // frames decoded so far; end_ % frames_ is the clip frame next decoded
    int64_t filled_ = 0;       // how many of the frames before end_ the ring still holds
    int64_t decoderAt_ = 0;    // the clip frame the decoder gives next (frames_ at the end)
};

// ---- AudioClip ----

namespace {
// Whole frames of interleaved samples; a trailing partial frame is dropped.
template <class Sample>
int64_t wholeFrames(std::vector<Sample>& samples, int channels) {
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    samples.resize(static_cast<size_t>(frames * channels));
    return frames;
}
} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)),
      samples_(std::move(samples)) {
    frames_ = wholeFrames(samples_, channels_);
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)),
      samples16_(std::move(samples)) {
    frames_ = wholeFrames(samples16_, channels_);
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames,
                     std::shared_ptr<const std::vector<unsigned char>> vorbis)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)),
      frames_(vorbis ? std::max<int64_t>(frames, 0) : 0),
      vorbis_(std::move(vorbis)) {}

size_t AudioClip::bytes() const {
    return samples_.size() * sizeof(float) + samples16_.size() * sizeof(int16_t) + (vorbis_ ? vorbis_->size() : 0);
}

// ---- Mixer ----

Mixer::Mixer(int outputRate) : outputRate_(std::max(outputRate, 1)) {}

Mixer::~Mixer() = default;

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
    // A streamed clip's decoder is opened and primed here, on the caller's
    // thread, so the mix only decodes on.
    std::unique_ptr<ClipStream> stream;
    if (clip->streamed()) {
        stream = std::make_unique<ClipStream>(*clip);
        stream->frame(0);
    }
    std::lock_guard g(lock_);
    if (!findChannel(channel)) return 0;
    Voice v;
    v.stream = std::move(stream);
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
        const int16_t* s16 = clip.data16().empty() ? nullptr : clip.data16().data();
        ClipStream* stream = v.stream.get();
        const int nch = clip.channels();
        // Frame i's left and right (the same for mono).
        const auto frameAt = [&](int64_t i, float& left, float& right) {
            if (s16) {
                const int16_t* f = s16 + i * nch;
                left = static_cast<float>(f[0]) * AudioClip::kFrom16;
                right = static_cast<float>(f[nch - 1]) * AudioClip::kFrom16;
                return;
            }
            const float* f = stream ? stream->frame(i) : s + i * nch;
            left = f[0];
            right = f[nch - 1];
        };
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
            float l = 0.f, r = 0.f, lb = 0.f, rb = 0.f;
            frameAt(a, l, r);
            if (b >= 0) frameAt(b, lb, rb);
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

namespace {

// Warnings of a clip read on a helper thread wait here, to be logged by the
// thread that asked, in the order the clips were asked for.
thread_local std::vector<std::string>* heldWarnings = nullptr;

void warnAboutClip(const std::string& text) {
    if (heldWarnings) heldWarnings->push_back(text);
    else Log::warning(text);
}

struct VorbisLayout {
    int sourceChannels = 0;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;  // as the stream states it; 0 when it does not say
};

// Opens the bytes as Ogg Vorbis; false and a warning when they are not.
bool openVorbis(MemoryFile& mem, OggVorbis_File& vf, const std::string& file, VorbisLayout& layout) {
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, kMemoryCallbacks) != 0) {
        warnAboutClip("Audio: cannot read " + file + ": not an Ogg Vorbis file");
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1) {
        ov_clear(&vf);
        warnAboutClip("Audio: cannot read " + file + ": no audio stream");
        return false;
    }
    layout.sourceChannels = info->channels;
    layout.channels = info->channels >= 2 ? 2 : 1;
    layout.rate = static_cast<int>(info->rate);
    layout.frames = std::max<int64_t>(ov_pcm_total(&vf, -1), 0);
    return true;
}

// Decodes an opened stream whole and closes it; in 16 bits when asked.
AudioClipRef decodeWhole(OggVorbis_File& vf, const VorbisLayout& layout, const std::string& file, bool sixteenBit) {
    std::vector<float> samples;
    if (layout.frames > 0) samples.reserve(static_cast<size_t>(layout.frames) * static_cast<size_t>(layout.channels));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE) continue;  // a gap in the stream: play on from the next page
            ov_clear(&vf);
            warnAboutClip("Audio: cannot read " + file + ": damaged Vorbis data");
            return nullptr;
        }
        float values[2];
        for (long i = 0; i < got; ++i) {
            foldFrame(pcm, i, layout.sourceChannels, layout.channels, values);
            samples.insert(samples.end(), values, values + layout.channels);
        }
    }
    ov_clear(&vf);
    const std::string name = std::filesystem::path(file).stem().string();
    if (sixteenBit) {
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * AudioClip::kFull16));
        return std::make_shared<AudioClip>(name, layout.channels, layout.rate, std::move(pcm));
    }
    return std::make_shared<AudioClip>(name, layout.channels, layout.rate, std::move(samples));
}

enum class VorbisKeep { decoded, streamed, byLength };

AudioClipRef readVorbis(const std::string& file, VorbisKeep keep) {
    // An unreadable file reads as no bytes, which is no Vorbis stream either.
    auto bytes = std::make_shared<std::vector<unsigned char>>(readBytes(file));
    MemoryFile mem{bytes->data(), bytes->size()};
    OggVorbis_File vf;
    VorbisLayout layout;
    if (!openVorbis(mem, vf, file, layout)) return nullptr;
    const bool stream = layout.frames > 0 &&
                        (keep == VorbisKeep::streamed ||
                         (keep == VorbisKeep::byLength &&
                          static_cast<double>(layout.frames) > Audio::streamAfterSeconds * layout.rate));
    // A sound effect kept whole is kept in 16 bits; music asked for whole
    // (to listen to all of it at once) keeps its floats.
    if (!stream) return decodeWhole(vf, layout, file, keep == VorbisKeep::byLength);
    ov_clear(&vf);
    return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), layout.channels, layout.rate,
                                       layout.frames, std::move(bytes));
}

// The file a sound resource reads from; nothing (and a line, unless late
// files are still arriving) when there is none.
std::optional<std::string> soundFile(const std::string& resourcePath) {
    if (!Resources::isSafePath(resourcePath)) return std::nullopt;
    auto file = Resources::resolve(resourcePath + ".ogg");
    if (!file) file = Resources::resolve(resourcePath + ".wav");
    if (!file) file = Resources::resolve(resourcePath);
    if (!file && !Resources::lateFilesArriving()) warnAboutClip("Audio: no sound " + resourcePath);
    return file;
}

bool isVorbisFile(const std::string& file) { return std::filesystem::path(file).extension() == ".ogg"; }

// A sound file as a clip: Ogg Vorbis read here, anything else by the
// installed decoder.
AudioClipRef decodeFile(const std::string& file) {
    if (isVorbisFile(file)) return readVorbis(file, VorbisKeep::byLength);
    if (!audio().decoder) {
        Log::warning("Audio: no decoder for " + file);
        return nullptr;
    }
    AudioClipRef clip = audio().decoder(file);
    if (!clip) Log::warning("Audio: cannot read " + file);
    return clip;
}

} // namespace

AudioClipRef Audio::loadClip(const std::string& resourcePath) {
    const auto file = soundFile(resourcePath);
    return file ? decodeFile(*file) : nullptr;
}

std::vector<AudioClipRef> Audio::loadClips(const std::vector<std::string>& resourcePaths) {
    std::vector<std::vector<std::string>> warnings(resourcePaths.size());
    std::vector<std::optional<std::string>> files;
    files.reserve(resourcePaths.size());
    for (size_t i = 0; i < resourcePaths.size(); ++i) {
        heldWarnings = &warnings[i];
        files.push_back(soundFile(resourcePaths[i]));
        heldWarnings = nullptr;
    }
    std::vector<AudioClipRef> clips(resourcePaths.size());
    std::vector<size_t> vorbis;
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i] && isVorbisFile(*files[i])) vorbis.push_back(i);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const size_t helpers = 0;  // a page without threads reads them one by one
#else
    const size_t helpers = std::min<size_t>(vorbis.size() / 2, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#endif
    // Vorbis files decode side by side, each on its own, holding back its
    // lines; everything else goes through the installed decoder here.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < vorbis.size();) {
            const size_t i = vorbis[k];
            heldWarnings = &warnings[i];
            clips[i] = readVorbis(*files[i], VorbisKeep::byLength);
            heldWarnings = nullptr;
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: this one reads the rest
        }
    }
    work();
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < files.size(); ++i) {
        for (const std::string& line : warnings[i]) Log::warning(line);
        if (files[i] && !isVorbisFile(*files[i])) clips[i] = decodeFile(*files[i]);
    }
    return clips;
}

AudioClipRef Audio::decodeVorbis(const std::string& file) { return readVorbis(file, VorbisKeep::decoded); }

AudioClipRef Audio::streamVorbis(const std::string& file) { return readVorbis(file, VorbisKeep::streamed); }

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
