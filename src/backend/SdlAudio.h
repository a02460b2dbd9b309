#pragma once
// The sound device: SDL pulls mixed stereo floats from the game's Mixer on
// its own thread. Without a device (no sound card, CI) the null output stays.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/Audio.h"

namespace qm {

class SdlAudioOutput final : public AudioOutput {
public:
    // The opened device, or nullptr (with one log line saying why) when
    // none opens.
    static std::unique_ptr<SdlAudioOutput> open(Mixer& mixer);
    ~SdlAudioOutput() override;
    std::string name() const override { return name_; }

private:
    SdlAudioOutput(Mixer& mixer) : mixer_(mixer) {}
    static void pull(void* self, Uint8* stream, int bytes);

    Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::string name_;
};

// Installs the device when one opens, else keeps the null output; installs
// the WAV decoder either way.
void startAudio();
void stopAudio();

// A WAV file as a clip (mono or stereo floats), nullptr when unreadable.
AudioClipRef loadWav(const std::string& file);

} // namespace qm
