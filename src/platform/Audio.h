#pragma once
// Sound: clips, sources on objects, the global listener volume and our own
// small mixer. The mixer turns every playing voice into one interleaved
// stereo float stream; an output pulls from it. The backend opens a real
// device; without one (tests, the simulator, a machine with no sound card)
// the null output only advances time, so one-shots still end on schedule.
//
// Threads: a device pulls from its own thread, so the mixer guards its voices
// with a lock and sources talk to it through small calls, never shared fields.
// Streamed music decodes inside the mix, on the device's thread, into a ring
// each voice got when it started; the null output only moves its clock, and
// the next heard block picks up where the music then is.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace qm {

class ClipStream;

// A sound: either decoded (interleaved samples in [-1, 1], mono or stereo;
// float, or 16-bit for the effects read from files, which is all their
// encoding holds at half the memory) or, for music, kept as its compressed
// Ogg Vorbis bytes and decoded a little ahead while it plays. A minute of
// stereo music is over 20 MiB decoded and well under 1 MiB compressed.
class AudioClip {
public:
    // Samples are interleaved when stereo; a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    // The same in 16 bits, full scale at +-kFull16.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    static constexpr float kFull16 = 32767.f;
    static constexpr float kFrom16 = 1.f / kFull16;
    // A streamed clip over a whole Ogg Vorbis file's bytes, which the caller
    // has read the layout of (channels folded to at most two, frames).
    AudioClip(std::string name, int channels, int frequency, int64_t frames,
              std::shared_ptr<const std::vector<unsigned char>> vorbis);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int64_t frames() const { return frames_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
    // The decoded float samples; empty for a streamed or 16-bit clip.
    const std::vector<float>& data() const { return samples_; }
    // The decoded 16-bit samples; empty unless the clip was made of them.
    const std::vector<int16_t>& data16() const { return samples16_; }
    // Decoded samples (frames times channels) whichever way they are kept,
    // and one of them in [-1, 1].
    size_t sampleCount() const { return samples_.size() + samples16_.size(); }
    float sample(size_t i) const {
        return samples16_.empty() ? samples_[i] : static_cast<float>(samples16_[i]) * kFrom16;
    }
    bool streamed() const { return vorbis_ != nullptr; }
    // The compressed bytes of a streamed clip (nullptr when decoded).
    const std::shared_ptr<const std::vector<unsigned char>>& vorbis() const { return vorbis_; }
    // What the clip keeps in memory, in bytes.
    size_t bytes() const;

private:
    std::string name_;
    int channels_;
    int frequency_;
    int64_t frames_;
    std::vector<float> samples_;
    std::vector<int16_t> samples16_;
    std::shared_ptr<const std::vector<unsigned char>> vorbis_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Mixes voices grouped in channels (one channel per AudioSource). Voices on a
// channel share its volume, mute and pause; each voice has its own volume
// and loop flag. Ids are never reused, so a stale id simply finds nothing.
class Mixer {
public:
    using ChannelId = uint32_t;
    using VoiceId = uint32_t;

    explicit Mixer(int outputRate = 48000);
    ~Mixer();

    // The limiter: when on, mix() turns loud sums down smoothly so that the
    // output never passes `limiterCeiling` (a whole effect pool going off at
    // once stays clean); quieter sound passes untouched. When off, loud sums
    // are simply clamped to [-1, 1]. The game's mixer has it on.
    static constexpr float limiterCeiling = 0.97f;
    void setLimiter(bool on);
    bool limiter() const { return limiter_.load(); }

    int outputRate() const { return outputRate_.load(); }
    void setOutputRate(int rate);

    ChannelId openChannel();
    // Stops the channel's voices and forgets it.
    void closeChannel(ChannelId channel);
    void setChannelVolume(ChannelId channel, float volume);
    void setChannelMute(ChannelId channel, bool mute);
    void setChannelPaused(ChannelId channel, bool paused);
    bool channelPaused(ChannelId channel) const;
    // Some voice of the channel has not ended (paused voices count).
    bool channelHasVoices(ChannelId channel) const;
    void stopChannel(ChannelId channel);

    // Starts a clip from its beginning; 0 (and nothing plays) for a missing,
    // empty or unknown-channel clip.
    VoiceId play(ChannelId channel, AudioClipRef clip, float volume = 1, bool loop = false);
    void stopVoice(VoiceId voice);
    void setVoiceLoop(VoiceId voice, bool loop);
    void setVoiceVolume(VoiceId voice, float volume);
    // The voice has not ended (it may sit on a paused channel).
    bool voiceAlive(VoiceId voice) const;
    // Playback position in seconds of the clip, 0 once ended.
    double voiceTime(VoiceId voice) const;

    // Writes the next `frames` stereo frames (2 × frames floats), overwriting
    // `out`: the sum of every voice on an unpaused channel, scaled by the
    // listener volume, then limited or clamped (see setLimiter). Ended voices
    // are dropped.
    void mix(float* out, int frames);
    // Moves time on by `frames` without producing sound (the null output).
    void advance(int frames);

    int voiceCount() const;
    int channelCount() const;
    // Drops every voice and channel (tests, shutdown).
    void clear();

private:
    struct Channel {
        ChannelId id;
        float volume = 1;
        bool mute = false;
        bool paused = false;
    };
    struct Voice {
        VoiceId id;
        ChannelId channel;
        AudioClipRef clip;
        // A streamed clip's own decoder and ring of decoded frames: made when
        // the voice starts (on the caller's thread), then only read and
        // refilled by the mix, never reallocated.
        std::unique_ptr<ClipStream> stream;
        double position = 0;  // in clip frames, fractional between samples
        float volume = 1;
        bool loop = false;
    };

    Channel* findChannel(ChannelId id);
    const Channel* findChannel(ChannelId id) const;
    Voice* findVoice(VoiceId id);
    const Voice* findVoice(VoiceId id) const;
    void render(float* out, int frames, bool audible);

    mutable std::mutex lock_;
    std::atomic<int> outputRate_;
    std::atomic<bool> limiter_{false};
    float limiterGain_ = 1;  // the limiter's present gain, back towards 1 after a peak
    std::vector<Channel> channels_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
    std::vector<float> scratch_;
};

// Where mixed sound goes. The app installs a device output; the default is
// the null output.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::string name() const = 0;
    // Called once per frame with the real frame time.
    virtual void update(double /*realDt*/) {}
};

// No device: keeps the mixer's clock running with the frame time.
class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    std::string name() const override { return "null"; }
    void update(double realDt) override;

private:
    Mixer& mixer_;
    double pending_ = 0;  // frames owed, fractional
};

class Audio {
public:
    // The game's one mixer.
    static Mixer& mixer();
    static AudioOutput& output();
    // Replaces the output (nullptr brings back the null output).
    static void setOutput(std::unique_ptr<AudioOutput> output);
    // Moves the output on by a real tick. The app's loop calls it after each
    // frame and the scene's sound manager from its Update, so headless runs
    // (tests, the simulator) keep time too; only the first call of each of
    // the engine's real ticks counts, so time never moves twice.
    static void update(double realDt);

    // Reads a sound resource ("Sound/Music/BGM_Battle", tried with .ogg and
    // .wav): Ogg Vorbis is read here, anything else by the installed
    // decoder; nullptr and a log line when missing or unreadable (no line
    // while late files are still arriving, see Resources). An Ogg
    // file longer than streamAfterSeconds (the music) stays compressed and
    // streams; shorter ones (the effects) are decoded whole.
    static constexpr double streamAfterSeconds = 10.0;
    using ClipDecoder = std::function<AudioClipRef(const std::string& file)>;
    static void setDecoder(ClipDecoder decoder);
    static AudioClipRef loadClip(const std::string& resourcePath);
    // The same for many at once, side by side on the machine's cores (one
    // by one where there are no threads); the clips and the lines come in
    // the order asked, as if read one after another.
    static std::vector<AudioClipRef> loadClips(const std::vector<std::string>& resourcePaths);

    // An Ogg Vorbis file as a clip (mono or stereo at the file's rate; more
    // channels fold into stereo); nullptr and a warning when unreadable.
    static AudioClipRef decodeVorbis(const std::string& file);
    // The same file as a streamed clip, whatever its length.
    static AudioClipRef streamVorbis(const std::string& file);
};

// The ears: the global volume and pause of everything that plays. Setting
// either is safe from any thread; it applies from the next mixed block.
class AudioListener : public Component {
public:
    static inline std::atomic<float> volume{1.0f};
    static inline std::atomic<bool> pause{false};
};

// Plays clips from an object. Play() restarts the source's clip; one-shots
// overlay further clips on the same source and end by themselves. Disabling
// or destroying the source stops everything it plays.
class AudioSource : public Component {
public:
    // Play the clip as soon as the source is enabled (when it has one).
    bool playOnAwake = true;

    AudioSource();
    ~AudioSource() override;

    const AudioClipRef& clip() const { return clip_; }
    // Takes effect on the next Play(); what plays keeps playing.
    void setClip(AudioClipRef clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Starts the clip from the beginning (also after Pause).
    void Play();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the clip and the one-shots.
    void Stop();
    // Plays a clip once, on top of whatever this source plays, at
    // volume × volumeScale. It ignores loop and does not replace the clip.
    void PlayOneShot(AudioClipRef clip, float volumeScale = 1);
    // Something of this source is sounding (not paused, not ended).
    bool isPlaying() const;
    // Held by Pause() with something left to play.
    bool isPaused() const;
    // Seconds into the clip started by Play(), 0 when it is not playing.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Mixer::ChannelId channel_;
    Mixer::VoiceId main_ = 0;
    AudioClipRef clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
};

} // namespace qm
