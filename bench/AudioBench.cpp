// The mixer's cost per device block: the sound device asks for 1024 frames
// about every 21 ms, and a busy battle has the whole effect pool (28
// sources) playing at once, most of them 44.1 kHz clips resampled to 48 kHz,
// through the limiter that keeps such a pile from clipping. And the cost of
// decoding the shipped sound, paid once a run when the first scene opens.
// The music streams: a block of it decoded on the device's thread, and what
// a clip keeps in memory either way (clip_MiB).
#include "platform/Audio.h"
#include "platform/Synth.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    qm::Mixer mixer(48000);
    mixer.setLimiter(state.range(1) != 0);
    const qm::AudioClipRef clip = qm::synth::tone("tone", 440, 2.0f);  // 44.1 kHz
    for (int i = 0; i < voices; ++i) {
        const auto channel = mixer.openChannel();
        mixer.play(channel, clip, 0.5f, true);
    }
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        mixer.mix(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * voices);
    state.counters["voices"] = voices;
}
BENCHMARK(BM_MixBlock)
    ->ArgNames({"voices", "limiter"})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({28, 0})
    ->Args({28, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_DecodeShipped(benchmark::State& state) {
    const std::string file = std::string(QM_DEFAULT_ASSETS_DIR) +
                             (state.range(0) ? "/Sound/Music/BGM_Battle.ogg" : "/Sound/Effects/SFX_bravo2.ogg");
    double seconds = 0;
    for (auto _ : state) {
        const qm::AudioClipRef clip = qm::Audio::decodeVorbis(file);
        if (!clip) {
            state.SkipWithError("no shipped clip");
            return;
        }
        seconds = clip->length();
        state.counters["clip_MiB"] = static_cast<double>(clip->bytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(clip.get());
    }
    state.counters["clip_s"] = seconds;
}
BENCHMARK(BM_DecodeShipped)->ArgName("music")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One device block of the battle music as the game plays it: streamed from
// its compressed bytes (44.1 kHz resampled to 48 kHz), round the loop.
void BM_MixStreamedMusic(benchmark::State& state) {
    const qm::AudioClipRef clip =
        qm::Audio::streamVorbis(std::string(QM_DEFAULT_ASSETS_DIR) + "/Sound/Music/BGM_Battle.ogg");
    if (!clip) {
        state.SkipWithError("no shipped music");
        return;
    }
    qm::Mixer mixer(48000);
    mixer.setLimiter(true);
    mixer.play(mixer.openChannel(), clip, 0.45f, true);
    std::vector<float> block(2 * 1024);
    for (auto _ : state) {
        mixer.mix(block.data(), 1024);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["clip_MiB"] = static_cast<double>(clip->bytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MixStreamedMusic)->Unit(benchmark::kMicrosecond);

} // namespace
