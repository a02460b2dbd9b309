// The mixer's cost per device block: the sound device asks for 1024 frames
// about every 21 ms, and a busy battle has the whole effect pool (28
// sources) playing at once, most of them 44.1 kHz clips resampled to 48 kHz.
#include "platform/Audio.h"
#include "platform/Synth.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    qm::Mixer mixer(48000);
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
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(28)->Unit(benchmark::kMicrosecond);

} // namespace
