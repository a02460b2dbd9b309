/*
 * Connects the game's mixer to an SDL audio device and decodes WAV files into clips. Starting up
 * picks drivers, initialises SDL audio, opens a device, tells the mixer the real rate and only
 * then lets playback run. From there SDL calls back for each block, and the callback has the mixer
 * write straight into SDL's buffer. Any failure along the way ends in a null output and balanced
 * SDL calls, so the game goes on without sound.
 */
#include "backend/SdlAudio.h"

#include "platform/Log.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <vector>

namespace qm {

namespace {

// The drivers worth trying, in SDL's order: never the file-writing "disk" or
// the silent "dummy", and ALSA (and sndio, which goes through it) only when
// the kernel lists a sound card: on a machine without one ALSA fills the
// terminal with complaints before failing.
std::string driversToTry() {
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    std::getline(cards, first);
    // A missing or empty list leaves the stream in a failed state, which counts as no card.
    const bool alsaCard = cards.good() && first.find("no soundcards") == std::string::npos;
    std::string list;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string d = SDL_GetAudioDriver(i);
        if (d == "disk" || d == "dummy" || ((d == "alsa" || d == "sndio") && !alsaCard)) continue;
        list += (list.empty() ? "" : ",") + d;
    }
    return list;
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(Mixer& mixer) {
    // A driver chosen through the environment wins, and the filtering is skipped altogether.
    if (!std::getenv("SDL_AUDIODRIVER")) {
        const std::string drivers = driversToTry();
        if (drivers.empty()) {
            Log::info("Audio: no sound device (no sound server or card); playing silently");
            return nullptr;
        }
        // The hint has to be in place before the audio subsystem starts, since that is when SDL
        // picks its driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer));
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a block
    want.callback = &SdlAudioOutput::pull;
    want.userdata = out.get();
    // Only the rate may differ from what was asked. SDL converts format and channel count itself,
    // so the callback can rely on stereo floats.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!out->device_) {
        Log::info(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so the mixer learns its rate before the first callback can run.
    mixer.setOutputRate(have.freq);
    out->name_ = std::string("SDL ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "audio");
    Log::info("Audio: " + out->name_ + " at " + std::to_string(have.freq) + " Hz");
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

// Closing the device comes first, as it ends the callbacks that use this object. A zero device_
// means opening failed and the subsystem was already released, so nothing is released twice.
SdlAudioOutput::~SdlAudioOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::pull(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A stereo float frame is 8 bytes, so a block of 8192 bytes asks the mixer for 1024 frames.
    out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

AudioClipRef loadWav(const std::string& file) {
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &data, &length)) {
        Log::warning("Audio: cannot read " + file + ": " + SDL_GetError());
        return nullptr;
    }
    // Floats at the file's rate when the mixer takes it as is (44.1 or
    // 48 kHz), else at 48 kHz; more than two channels fold into stereo.
    const int channels = wavFormat.channels >= 2 ? 2 : 1;
    const int rate = (wavFormat.freq == 44100 || wavFormat.freq == 48000) ? wavFormat.freq : 48000;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, static_cast<Uint8>(channels),
                          rate) < 0) {
        Log::warning("Audio: cannot convert " + file + ": " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, which is
    // the source length times len_mult.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::warning("Audio: cannot convert " + file + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt holds the converted size. For example, 1000 bytes of 16-bit mono at 48 kHz are 500
    // samples, which become 2000 bytes and so 500 floats.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::filesystem::path(file).stem().string(), channels, rate, std::move(samples));
}

void startAudio() {
    Audio::setDecoder(&loadWav);
    if (auto out = SdlAudioOutput::open(Audio::mixer())) Audio::setOutput(std::move(out));
}

void stopAudio() { Audio::setOutput(nullptr); }

} // namespace qm
