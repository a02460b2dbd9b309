// The simulator's speed: a whole battle of the heaviest level played by the
// greedy bot (game seconds per wall second), one frame at the battle's
// busiest moment (median, 99th percentile, allocations per frame), the
// balance run of all forty levels, and the peak memory of one battle.
//
//   build/bench/qm_bench --benchmark_filter=Sim
// Counting allocations replaces the global new and delete; GCC cannot see that
// they pair malloc with free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "battle/GridController.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "scenes/GameComponents.h"
#include "sim/Balance.h"
#include "sim/BattleRunner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/resource.h>

namespace {

// Every allocation of the process, so a frame's can be counted.
std::atomic<long long> allocations{0};

// The level with most soldiers on the map at once, among the last maps of
// each world (the biggest waves), and the frame it happens on.
struct Heaviest {
    int world = 1, map = 19;
    long long frame = 0;
    size_t alive = 0;
};

// As the simulator starts: the components registered, the player's data out of reach.
void startUp() {
    static const bool done = [] {
        ::setenv("QUILLMERE_DATA_DIR", "/tmp/quillmere-simbench", 1);
        qm::Prefs::openInMemory();
        qm::Log::setEcho(false);
        registerGameComponents();
        return true;
    }();
    (void)done;
}

sim::BattleOptions optionsFor(int world, int map) {
    startUp();
    sim::BattleOptions o;
    o.world = world;
    o.map = map;
    o.heroes = sim::rosterForLevel(world, map);
    return o;
}

const Heaviest& heaviest() {
    static const Heaviest h = [] {
        Heaviest best;
        for (int world : {0, 1})
            for (int map : {17, 18, 19}) {
                sim::BattleSession battle(optionsFor(world, map));
                while (battle.step()) {
                    const GridController* grid = GridController::instance;
                    if (grid && grid->monsterList.size() > best.alive)
                        best = {world, map, battle.frame(), grid->monsterList.size()};
                }
            }
        return best;
    }();
    return h;
}

void SimWholeBattleOfTheHeaviestLevel(benchmark::State& state) {
    const Heaviest& h = heaviest();
    double game = 0, wall = 0;
    for (auto _ : state) {
        const sim::BattleSummary s = sim::runBattle(optionsFor(h.world, h.map));
        game += s.gameSeconds;
        wall += s.wallMs / 1000.0;
        benchmark::DoNotOptimize(s.lives);
    }
    state.counters["level"] = h.world * 100 + h.map;
    state.counters["most_alive"] = static_cast<double>(h.alive);
    state.counters["game_s_per_wall_s"] = game / wall;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}
BENCHMARK(SimWholeBattleOfTheHeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

void SimBusiestFrame(benchmark::State& state) {
    const Heaviest& h = heaviest();
    std::vector<double> micros;
    long long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sim::BattleSession battle(optionsFor(h.world, h.map));
        // Up to a second before the busiest moment, then two seconds timed.
        while (battle.frame() < h.frame - 60 && battle.step()) {
        }
        state.ResumeTiming();
        const long long before = allocations.load();
        for (int i = 0; i < 120; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!battle.step()) break;
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        allocated += allocations.load() - before;
        state.PauseTiming();
        battle.end();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(micros.size());
    }
    state.counters["alive"] = static_cast<double>(h.alive);
}
BENCHMARK(SimBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void SimBalanceRunOfAllLevels(benchmark::State& state) {
    startUp();
    for (auto _ : state) {
        const auto results = sim::playAllLevels(sim::BalanceOptions{});
        benchmark::DoNotOptimize(results.size());
    }
}
BENCHMARK(SimBalanceRunOfAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
